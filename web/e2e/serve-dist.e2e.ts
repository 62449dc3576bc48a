// The dist server must answer exactly as the host does; these cases pin the
// lookup rules against a small made-up dist, over real loopback HTTP.

import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test as base, expect } from '@playwright/test';
import { startDistServer, type DistServer } from './serve-dist';

interface Reply {
  status: number;
  type: string | undefined;
  body: string;
  csp: string | undefined;
}

// Sends the request target byte for byte, with no URL normalisation.
function get(server: DistServer, target: string): Promise<Reply> {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(server.url);
    const req = request({ hostname, port, path: target, method: 'GET' }, (res) => {
      const chunks: Buffer[] = [];
      res.on('data', (chunk: Buffer) => chunks.push(chunk));
      res.on('end', () =>
        resolve({
          status: res.statusCode ?? 0,
          type: res.headers['content-type'],
          body: Buffer.concat(chunks).toString('utf8'),
          csp: res.headers['content-security-policy'] as string | undefined,
        }),
      );
    });
    req.on('error', reject);
    req.end();
  });
}

function makeDist(files: string[]): string {
  const dir = mkdtempSync(join(tmpdir(), 'tavimek-dist-'));
  for (const file of files) {
    mkdirSync(dirname(join(dir, file)), { recursive: true });
    writeFileSync(join(dir, file), file);
  }
  return dir;
}

const test = base.extend<object, { site: DistServer }>({
  site: [
    // Playwright requires the first fixture argument to be a destructuring pattern.
    async ({}, use) => {
      const dir = makeDist([
        'index.html',
        'about.html',
        'docs/index.html',
        'assets/app.js',
        'assets/app.css',
        'assets/a b.js',
        'assets/café.css',
        'assets/\uFFFD.js',
        'assets/%zz.js',
        'assets/%.js',
        'icon.svg',
        'logo.png',
        'data.json',
        'font.woff2',
        'assets/app.js.html',
      ]);
      const server = await startDistServer(dir);
      await use(server);
      await server.close();
      rmSync(dir, { recursive: true });
    },
    { scope: 'worker' },
  ],
});

test.describe('dist server lookup', () => {
  for (const [target, served] of [
    ['/', 'index.html'],
    ['', 'index.html'],
    ['//', 'index.html'],
    ['/index.html', 'index.html'],
    ['/?tab=2', 'index.html'],
    ['/assets/app.js', 'assets/app.js'],
    ['/assets/app.js/', 'assets/app.js'],
    ['/assets/app.js?v=3#top', 'assets/app.js'],
    ['/assets/app.js#frag?x', 'assets/app.js'],
    ['/about', 'about.html'],
    ['/about/', 'about.html'],
    ['/docs', 'docs/index.html'],
    ['/docs/', 'docs/index.html'],
    ['/assets/a%20b.js', 'assets/a b.js'],
    ['/%61ssets/app.css', 'assets/app.css'],
    ['/assets/caf%C3%A9.css', 'assets/café.css'],
    ['/assets/%FF.js', 'assets/\uFFFD.js'],
    ['/assets/%zz.js', 'assets/%zz.js'],
    ['/assets/%.js', 'assets/%.js'],
    ['/%2Fassets/app.js', 'index.html'],
    ['/assets/app.js%2F', 'index.html'],
    ['/assets//app.js', 'index.html'],
    ['/assets/../index.html', 'index.html'],
    ['/some/deep/path', 'index.html'],
    ['/assets/missing.js', 'index.html'],
    ['/../../etc/passwd', 'index.html'],
    ['http://tavimek.local/about?x=1', 'about.html'],
  ] as const) {
    test(`${JSON.stringify(target)} serves ${served}`, async ({ site }) => {
      const reply = await get(site, target);
      expect(reply.status).toBe(200);
      expect(reply.body).toBe(served);
    });
  }

  for (const [target, type] of [
    ['/', 'text/html'],
    ['/about', 'text/html'],
    ['/assets/app.js', 'text/javascript'],
    ['/assets/app.css', 'text/css'],
    ['/icon.svg', 'image/svg+xml'],
    ['/logo.png', 'image/png'],
    ['/data.json', 'application/json'],
    ['/font.woff2', 'application/octet-stream'],
  ] as const) {
    test(`${target} is sent as ${type} without a content security policy`, async ({ site }) => {
      const reply = await get(site, target);
      expect([reply.type, reply.csp]).toEqual([type, undefined]);
    });
  }

  test('answers 500 when there is not even an index.html', async () => {
    const dir = makeDist(['assets/app.js']);
    const server = await startDistServer(dir);
    try {
      expect(await get(server, '/assets/app.js')).toMatchObject({ status: 200 });
      expect(await get(server, '/')).toMatchObject({ status: 500, type: 'text/plain' });
      expect(await get(server, '/elsewhere')).toMatchObject({ status: 500, type: 'text/plain' });
    } finally {
      await server.close();
      rmSync(dir, { recursive: true });
    }
  });
});

// The dist server must answer exactly as the host does: the shared lookup
// cases (contract/asset-lookup-cases.json), each site a made-up dist served
// over real loopback HTTP.

import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { expect, test } from '@playwright/test';
import { assetPath } from '../tooling/asset-lookup.mjs';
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

interface LookupCase {
  name: string;
  url: string;
  asset?: string;
  status?: number;
  contentType: string;
}
interface LookupSite {
  name: string;
  assets: string[];
  cases: LookupCase[];
}

// The cases the host's tests read too: each site's assets (each file's body
// is its own key) and what every request URL is answered with.
const { sites, normalization } = JSON.parse(
  readFileSync(new URL('../../contract/asset-lookup-cases.json', import.meta.url), 'utf8'),
) as { sites: LookupSite[]; normalization: { path: string; key: string }[] };

function makeDist(keys: string[]): string {
  const dir = mkdtempSync(join(tmpdir(), 'tavimek-dist-'));
  for (const key of keys) {
    mkdirSync(dirname(join(dir, key)), { recursive: true });
    writeFileSync(join(dir, key), key);
  }
  return dir;
}

for (const site of sites) {
  test.describe(`dist server lookup in ${site.name}`, () => {
    let server: DistServer;
    let dir: string;
    test.beforeAll(async () => {
      dir = makeDist(site.assets);
      server = await startDistServer(dir);
    });
    test.afterAll(async () => {
      await server.close();
      rmSync(dir, { recursive: true });
    });

    for (const c of site.cases) {
      const outcome = c.asset ?? `status ${c.status}`;
      test(`${c.name}: ${JSON.stringify(c.url)} answers ${outcome} as ${c.contentType}`, async () => {
        const reply = await get(server, c.url);
        expect([reply.status, reply.type, reply.csp]).toEqual([
          c.status ?? 200,
          c.contentType,
          undefined,
        ]);
        if (c.asset !== undefined) expect(reply.body).toBe(c.asset);
      });
    }
  });
}

test('request paths normalise to the keys the host looks up', () => {
  for (const { path, key } of normalization) expect(assetPath(path), path).toBe(key);
});

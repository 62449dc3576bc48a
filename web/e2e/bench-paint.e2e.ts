// A bench build reports its first paint to the URL it was built with.

import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { expect, test } from '@playwright/test';
import { startDistServer } from './serve-dist';

const webDir = fileURLToPath(new URL('..', import.meta.url));

test('a bench build posts performance.now() after the first paint', async ({ page }) => {
  let report: (value: { method?: string; body: string }) => void;
  const reported = new Promise<{ method?: string; body: string }>((resolve) => (report = resolve));
  const receiver = createServer((req, res) => {
    let body = '';
    req.setEncoding('utf8');
    req.on('data', (chunk: string) => (body += chunk));
    req.on('end', () => {
      res.writeHead(204).end();
      report({ method: req.method, body });
    });
  });
  await new Promise<void>((resolve) => receiver.listen(0, '127.0.0.1', resolve));
  const paintUrl = `http://127.0.0.1:${(receiver.address() as AddressInfo).port}/paint`;

  const outDir = mkdtempSync(join(tmpdir(), 'tavimek-bench-'));
  const previous = process.env.VITE_TAVIMEK_BENCH_PAINT_URL;
  process.env.VITE_TAVIMEK_BENCH_PAINT_URL = paintUrl;
  try {
    await build({
      root: webDir,
      configFile: join(webDir, 'vite.config.ts'),
      logLevel: 'silent',
      build: { outDir, emptyOutDir: true },
    });
  } finally {
    if (previous === undefined) delete process.env.VITE_TAVIMEK_BENCH_PAINT_URL;
    else process.env.VITE_TAVIMEK_BENCH_PAINT_URL = previous;
  }

  const site = await startDistServer(outDir);
  try {
    await page.goto(site.url);
    await expect(page.getByRole('img', { name: 'Tavimek logo' })).toBeVisible();
    const { method, body } = await reported;
    expect(method).toBe('POST');
    expect(body).toMatch(/^\d+(\.\d+)?$/);
    expect(Number(body)).toBeGreaterThan(0);
  } finally {
    await site.close();
    receiver.close();
    rmSync(outDir, { recursive: true });
  }
});

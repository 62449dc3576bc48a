// What the page benchmarks share: statistics, sizes, serving a build from
// memory on loopback, and Debian's Chromium launched with the same flags as
// the end-to-end configuration (playwright.config.ts).
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, relative, sep } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { chromium } from '@playwright/test';

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

export const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
};

export const brotli = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

export const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

/** Every file under `dir`, keyed by "/relative/path". */
export function filesUnder(dir) {
  const files = new Map();
  const walk = (abs) => {
    for (const entry of readdirSync(abs, { withFileTypes: true })) {
      const child = join(abs, entry.name);
      if (entry.isDirectory()) walk(child);
      else files.set(`/${relative(dir, child).split(sep).join('/')}`, readFileSync(child));
    }
  };
  walk(dir);
  return files;
}

const contentTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

/**
 * Serves `files` on an ephemeral loopback port, uncached. An unknown path
 * gets `fallback` (a key of `files`) when one is given, else 404.
 */
export function serve(files, fallback) {
  const server = createServer((req, res) => {
    const path = new URL(req.url ?? '/', 'http://localhost').pathname;
    const key = files.has(path) ? path : fallback;
    const body = key && files.get(key);
    if (!body) return void res.writeHead(404).end();
    res.writeHead(200, {
      'Content-Type': contentTypes[extname(key)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    res.end(body);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => resolve({ server, port: server.address().port })),
  );
}

// Debian's Chromium as every bench launches it; `extra` adds to it
// (headless: false for a window, more arguments).
export function launchChromium(extra = {}) {
  return chromium.launch({
    executablePath: process.env.TAVIMEK_CHROMIUM ?? '/usr/bin/chromium',
    headless: extra.headless ?? true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...(extra.args ?? []),
    ],
  });
}

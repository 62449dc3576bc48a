// What the page benchmarks share: statistics, sizes, serving a build from
// memory on loopback, and Debian's Chromium launched with the same flags as
// the end-to-end configuration (playwright.config.ts).
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, relative, sep } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { chromium } from '@playwright/test';
import { assetRequestHandler } from '../tooling/asset-lookup.mjs';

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

/**
 * Serves `files` (from filesUnder) on an ephemeral loopback port, uncached,
 * with the host's lookup rules and content types: an unknown path gets
 * index.html, and without one the answer is 500.
 */
export function serve(files) {
  const server = createServer(assetRequestHandler(files, { 'Cache-Control': 'no-store' }));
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

// Checks on the built output itself: the shape the host relies on when it
// compiles dist into the executable. (The size budget is a benchmark figure:
// `make bench` reports it.)

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { defaultDistDir } from './serve-dist';
import { expect, test } from './fixtures';

const html = () => readFileSync(join(defaultDistDir, 'index.html'), 'utf8');
const assets = () => readdirSync(join(defaultDistDir, 'assets'));

test('index.html loads one module script and one stylesheet, nothing inline', () => {
  const page = html();
  expect(page).toMatch(/^<!doctype html>\s*<html lang="es">/i);
  expect(page.match(/<script\b[^>]*>/g)).toEqual([
    expect.stringMatching(/^<script type="module" crossorigin src="\/assets\/index-[\w-]+\.js">$/),
  ]);
  expect(page).not.toMatch(/<script\b[^>]*>[^<]/);
  expect(page.match(/<link\b[^>]*rel="stylesheet"[^>]*>/g)).toEqual([
    expect.stringMatching(
      /^<link rel="stylesheet" crossorigin href="\/assets\/index-[\w-]+\.css">$/,
    ),
  ]);
  expect(page).not.toMatch(/<style\b/);
  expect(page).not.toMatch(/\sstyle=/);
  expect(page).not.toMatch(/modulepreload/);
  expect(page).toMatch(/<body>\s*<div id="root"><\/div>\s*<\/body>/);
  expect(page).toMatch(
    /<link\s+rel="icon"\s+type="image\/svg\+xml"\s+href="data:image\/svg\+xml,%3Csvg/,
  );
});

test('ships the bridge as core, updater and process chunks, and the later screens as one', () => {
  const chunks = assets()
    .filter((f) => f.endsWith('.js'))
    // A chunk's name may hold hyphens; its hash is the last eight characters.
    .map((f) => f.replace(/-[\w-]{8}\.js$/, ''))
    .sort();
  expect(chunks).toEqual(['core', 'index', 'lazy-screens', 'process', 'updater']);
  // The entry imports no chunk statically: the first paint waits for it
  // alone. It reaches the others by dynamic import, on first use (the
  // screens' chunk right after the first paint).
  const entry = assets().find((f) => /^index-[\w-]+\.js$/.test(f))!;
  const source = readFileSync(join(defaultDistDir, 'assets', entry), 'utf8');
  expect(source).not.toMatch(/(?:from|import)\s*["']\.\/[\w-]+\.js["']/);
  for (const chunk of ['core', 'updater', 'process', 'lazy-screens']) {
    expect(source).toMatch(new RegExp(`import\\("\\./${chunk}-[\\w-]+\\.js"\\)`));
  }
  // Plain import() calls: nothing to preload, so no preload helper.
  expect(source).not.toMatch(/preloadError|modulepreload/);
});

// The first-paint report (a no-cors POST to the bench's loopback address)
// exists only in bench builds. The interaction-latency measures do ship:
// they are User Timing entries that stay in the page and send nothing.
test('the shipped build carries no start-up benchmark code', () => {
  for (const file of assets().filter((f) => f.endsWith('.js'))) {
    const source = readFileSync(join(defaultDistDir, 'assets', file), 'utf8');
    expect(source, file).not.toMatch(/BENCH|no-cors/);
  }
});

// Benchmark (not a test) of the operational screens in Chromium, printed as
// a Markdown table:
//
//   - switching modules: from a click on a sidebar entry to the new screen
//     painted, timed inside the page (performance.now() before the click;
//     the end is a task queued from the next animation frame, which runs once
//     that frame is painted). Every module is opened in turn, BENCH_RUNS
//     (default 20) rounds in one page; the median per target module, the
//     heaviest one marked. The Workspace shows "Mi plan del día", its largest
//     view;
//   - a Lienzo keystroke: from the input event of the search box to the
//     result cards painted, the same way, over a typed and erased query.
//
// The shipped configuration is built into a temporary folder and served on
// loopback; web/dist is not touched. Exits non-zero only when something
// could not be measured.
//
//   node bench/module-switch.bench.mjs       (BENCH_RUNS=40 for more rounds)
import { mkdtempSync, rmSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { filesUnder, launchChromium, median, quantile, serve } from './harness.mjs';
import { sidebarModules } from './sidebar-modules.mjs';

const webDir = fileURLToPath(new URL('..', import.meta.url));
const runs = Number(process.env.BENCH_RUNS ?? 20);
const MODULES = (await sidebarModules()).map(([label]) => label);
const scratch = mkdtempSync(join(tmpdir(), 'tavimek-module-switch-bench-'));
const out = (line = '') => process.stdout.write(`${line}\n`);

const QUERY = 'ruta de campo QRO';

const ms = (value) => `${value.toFixed(2)} ms`;
const spread = (values) =>
  `${ms(median(values))} (min ${ms(Math.min(...values))}, p90 ${ms(quantile(values, 0.9))})`;

// In the page: press a sidebar entry and resolve with the time until the
// frame that shows the new screen has been painted.
function timeSwitch(label) {
  const button = document.querySelector(`.nav-item[aria-label="${label}"]`);
  if (!button) throw new Error(`no sidebar entry ${label}`);
  const start = performance.now();
  button.click();
  return new Promise((resolve) =>
    requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0)),
  );
}

// In the page: type `text` into the Lienzo box one character at a time, then
// erase it the same way; one timing per keystroke.
async function timeKeystrokes(text) {
  const box = document.querySelector('.canvas-search input');
  if (!box) throw new Error('no Lienzo search box');
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  const values = [];
  for (let i = 1; i <= text.length; i += 1) values.push(text.slice(0, i));
  for (let i = text.length - 1; i >= 0; i -= 1) values.push(text.slice(0, i));
  const samples = [];
  for (const value of values) {
    const start = performance.now();
    setValue.call(box, value);
    box.dispatchEvent(new Event('input', { bubbles: true }));
    samples.push(
      await new Promise((resolve) =>
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0)),
      ),
    );
  }
  return samples;
}

async function measure(port) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 940 } });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`http://127.0.0.1:${port}/#workspace`);
    await page.getByRole('tab', { name: 'Mi plan del día' }).click();
    const switches = Object.fromEntries(MODULES.map((label) => [label, []]));
    for (const label of MODULES) await page.evaluate(timeSwitch, label); // warm-up round
    for (let run = 0; run < runs; run += 1) {
      for (const label of MODULES) switches[label].push(await page.evaluate(timeSwitch, label));
    }
    await page.evaluate(timeSwitch, 'Lienzo');
    await page.evaluate(timeKeystrokes, QUERY); // warm-up
    const keystrokes = [];
    for (let run = 0; run < Math.max(1, Math.floor(runs / 4)); run += 1) {
      keystrokes.push(...(await page.evaluate(timeKeystrokes, QUERY)));
    }
    if (errors.length) throw new Error(`the page failed: ${errors.join('; ')}`);
    return { switches, keystrokes };
  } finally {
    await browser.close();
  }
}

try {
  const outDir = join(scratch, 'dist');
  await build({
    root: webDir,
    configFile: join(webDir, 'vite.config.ts'),
    logLevel: 'silent',
    build: { outDir, emptyOutDir: true },
  });
  const { server, port } = await serve(filesUnder(outDir));
  const loadBefore = loadavg()[0];
  let result;
  try {
    result = await measure(port);
  } finally {
    server.close();
  }
  const loadAfter = loadavg()[0];

  const medians = MODULES.map((label) => [label, median(result.switches[label])]);
  const heaviest = medians.reduce((a, b) => (b[1] > a[1] ? b : a))[0];
  out(`## Module switch and Lienzo keystroke (Chromium, ${runs} rounds)`);
  out();
  out('| measure | median (min, p90) |');
  out('|---|---|');
  for (const label of MODULES) {
    const mark = label === heaviest ? ' (heaviest)' : '';
    out(`| click → ${label}${mark} painted | ${spread(result.switches[label])} |`);
  }
  out(
    `| Lienzo keystroke → results painted (${result.keystrokes.length} keys) | ${spread(result.keystrokes)} |`,
  );
  out();
  out(
    `Load average (1 min) ${loadBefore.toFixed(2)} before and ${loadAfter.toFixed(2)} after, on ${cpus().length} cores.`,
  );
} catch (error) {
  process.stderr.write(`bench: ${error instanceof Error ? error.message : String(error)}\n`);
  process.exitCode = 1;
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

// Benchmark (not a test) of the page's start-up in Chromium, printed as a
// Markdown table:
//
//   - first render of the frame after the script starts: the distance
//     between the performance marks `tavimek:script-start` (set before any
//     other module of the page is evaluated) and `tavimek:first-render` (set
//     once the frame is mounted, sample day built and validated included),
//     median over BENCH_RUNS (default 20) fresh page loads, each in a new
//     browser context;
//   - both marks measured from the navigation start, for context;
//   - the Brotli size (quality 11) of every file of the shipped build, the
//     figure the executable carries; budget 62 KB.
//
// The shipped configuration is built into a temporary folder and served on
// loopback; web/dist is not touched. Exits non-zero only when something
// could not be measured; a missed budget is reported as MISS.
//
//   node bench/first-render.bench.mjs       (BENCH_RUNS=40 for more loads)
import { mkdtempSync, rmSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { brotli, filesUnder, kb, launchChromium, median, quantile, serve } from './harness.mjs';

const webDir = fileURLToPath(new URL('..', import.meta.url));
const runs = Number(process.env.BENCH_RUNS ?? 20);
const budgetBytes = 62 * 1024;
const scratch = mkdtempSync(join(tmpdir(), 'tavimek-first-render-bench-'));
const out = (line = '') => process.stdout.write(`${line}\n`);

const ms = (value) => `${value.toFixed(2)} ms`;
const spread = (values) =>
  `${ms(median(values))} (min ${ms(Math.min(...values))}, p90 ${ms(quantile(values, 0.9))})`;
async function timeLoads(port) {
  const browser = await launchChromium();
  const load = async () => {
    const context = await browser.newContext({ viewport: { width: 1440, height: 940 } });
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(`http://127.0.0.1:${port}/`);
      const marks = await page
        .waitForFunction(
          () => {
            const at = (name) => performance.getEntriesByName(name, 'mark')[0]?.startTime;
            const start = at('tavimek:script-start');
            const rendered = at('tavimek:first-render');
            return rendered === undefined ? null : { start, rendered };
          },
          null,
          { timeout: 30_000 },
        )
        .then((handle) => handle.jsonValue());
      if (errors.length) throw new Error(`the page failed: ${errors.join('; ')}`);
      if (typeof marks.start !== 'number') throw new Error('no tavimek:script-start mark');
      return marks;
    } finally {
      await context.close();
    }
  };
  const samples = [];
  try {
    await load(); // gets the browser itself going; not counted
    for (let run = 0; run < runs; run += 1) samples.push(await load());
  } finally {
    await browser.close();
  }
  return samples;
}

try {
  const outDir = join(scratch, 'dist');
  await build({
    root: webDir,
    configFile: join(webDir, 'vite.config.ts'),
    logLevel: 'silent',
    build: { outDir, emptyOutDir: true },
  });
  const files = filesUnder(outDir);
  const compressed = [...files.values()].reduce((total, body) => total + brotli(body), 0);

  const { server, port } = await serve(files);
  const loadBefore = loadavg()[0];
  let samples;
  try {
    samples = await timeLoads(port);
  } finally {
    server.close();
  }
  const loadAfter = loadavg()[0];

  out(`## First render (${runs} fresh page loads in Chromium, Brotli q11)`);
  out();
  out('| measure | value | target | result |');
  out('|---|---|---|---|');
  out(
    `| script start → frame mounted (marks), median | ${spread(samples.map((s) => s.rendered - s.start))} | | |`,
  );
  out(`| navigation → script start | ${spread(samples.map((s) => s.start))} | | |`);
  out(`| navigation → frame mounted | ${spread(samples.map((s) => s.rendered))} | | |`);
  out(
    `| shipped build, all ${files.size} files, compressed | ${kb(compressed)} | ≤ ${kb(budgetBytes)} | ${compressed <= budgetBytes ? 'PASS' : 'MISS'} |`,
  );
  out();
  out(
    `Load average (1 min) ${loadBefore.toFixed(2)} before and ${loadAfter.toFixed(2)} after the page loads, on ${cpus().length} cores.`,
  );
} catch (error) {
  process.stderr.write(`bench: ${error instanceof Error ? error.message : String(error)}\n`);
  process.exitCode = 1;
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

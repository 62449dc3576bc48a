// Benchmark (not a test) of the sample day, printed as a Markdown table:
//
//   - the sample day in Chromium (its records built and validated at build
//     time, read from the shipped text on the page): the first
//     loadSampleDay() of a fresh page, timed inside the page with
//     performance.now(), median over BENCH_RUNS (default 30) cold page loads,
//     each in a new browser context; target under 5 ms, as on the real page,
//     where no time has been formatted before it (so the web view's one-off
//     ICU set-up, paid by whichever code formats a time first, would fall
//     inside it if the sample day needed it). A second series, interleaved
//     with the first, times that set-up on its own before the call, so that
//     the two costs can be told apart;
//   - the import of the sample-day chunk (fetch, parse, evaluate), for context;
//   - the sample day's share (its shipped data and reader, and whatever
//     contracts and Valibot come with them) of the main bundle, Brotli
//     quality 11: the shipped build against the same build with the reader
//     of the sample day stubbed out, split by Rollup's module sizes;
//   - that the shipped build carries none of the bench code.
//
// The bench page (bench/sample-day.html) is built into a temporary folder and
// served on loopback; the shipped configuration is built into another one.
// Nothing in web/dist is touched. Exits non-zero only when something could
// not be measured; a missed target is reported as MISS.
//
// With BENCH_SAMPLE_DAY_OUT=<file> the figures are also written there as
// JSON, for the report of `make bench`:
//   { "firstCall": { "medianMs", "p90Ms", "runs" },
//     "firstCallAfterIcu": { "medianMs", "p90Ms" },
//     "bundleShare": { "mainBytes", "stubbedBytes", "shareBytes",
//                      "byGroupBytes": { "sample day", "contracts", "Valibot" } } }
//
//   npm run bench            (BENCH_RUNS=50 npm run bench for more loads)
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build, loadConfigFromFile } from 'vite';
import { brotli, filesUnder, kb, launchChromium, median, quantile, serve } from './harness.mjs';

const webDir = fileURLToPath(new URL('..', import.meta.url));
const runs = Number(process.env.BENCH_RUNS ?? 30);
const targetMs = 5;
// The reader of the shipped sample day (and, through it, the day's data);
// index.ts re-exports the small helpers the screens import on their own
// (times, texts, canvas blocks), which stay.
const sampleDayReader = join(webDir, 'src', 'sample-day', 'shipped-day.ts');
// The bench page's own global; the shipped page has timing code of its own
// (its latency marks), so performance.now() alone proves nothing.
const benchMarkers = /sampleDayBench/;

const scratch = mkdtempSync(join(tmpdir(), 'tavimek-sample-day-bench-'));
const out = (line = '') => process.stdout.write(`${line}\n`);

// ------------------------------------------------------------ timing
async function buildBenchPage() {
  const outDir = join(scratch, 'page');
  // Tree-shaken as the shipped build is, so that the page evaluates (and
  // warms up) no contract code that the shipped page would not carry.
  const shipped = await loadConfigFromFile(
    { command: 'build', mode: 'production' },
    join(webDir, 'vite.config.ts'),
    webDir,
    'silent',
  );
  await build({
    root: webDir,
    configFile: false,
    base: '/',
    logLevel: 'silent',
    build: {
      outDir,
      emptyOutDir: true,
      rollupOptions: {
        input: join(webDir, 'bench', 'sample-day.html'),
        treeshake: shipped?.config.build?.rollupOptions?.treeshake,
      },
    },
  });
  return filesUnder(outDir);
}

async function timeLoads(port) {
  const browser = await launchChromium();
  const base = `http://127.0.0.1:${port}/bench/sample-day.html`;
  const load = async (query) => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(`${base}${query}`);
      const figures = await page
        .waitForFunction(() => window.sampleDayBench, null, { timeout: 30_000 })
        .then((handle) => handle.jsonValue());
      if (figures.error || errors.length) {
        throw new Error(`the bench page failed: ${figures.error ?? errors.join('; ')}`);
      }
      return figures;
    } finally {
      await context.close();
    }
  };
  const warm = [];
  const cold = [];
  try {
    // One load of each kind first to get the browser itself going; not counted.
    await load('');
    await load('?intl=cold');
    for (let run = 0; run < runs; run += 1) {
      warm.push(await load(''));
      cold.push(await load('?intl=cold'));
    }
  } finally {
    await browser.close();
  }
  return { warm, cold };
}

// ------------------------------------------------------------ bundle share
// Builds the page with the shipped configuration; with `stubbed`, the
// reader of the sample day is replaced by a module that returns an empty
// day and imports nothing, so that neither the records nor anything they
// need are reached from it (the helpers index.ts re-exports for the screens
// stay, as the page needs them whatever the sample day holds).
async function buildMain(stubbed) {
  const outDir = join(scratch, stubbed ? 'main-stubbed' : 'main');
  const modules = new Map();
  const plugins = [
    {
      name: 'bench-module-sizes',
      generateBundle(_, bundle) {
        for (const chunk of Object.values(bundle)) {
          if (chunk.type !== 'chunk' || chunk.name !== 'index') continue;
          for (const [id, info] of Object.entries(chunk.modules)) {
            modules.set(id, info.renderedLength);
          }
        }
      },
    },
  ];
  if (stubbed) {
    plugins.unshift({
      name: 'bench-stub-sample-day',
      enforce: 'pre',
      load: (id) =>
        id === sampleDayReader
          ? "export function parseSampleDay() { return { records: {}, derived: {}, displayModel: { sourceBadge: '' } }; }"
          : null,
    });
  }
  await build({
    root: webDir,
    configFile: join(webDir, 'vite.config.ts'),
    logLevel: 'silent',
    build: { outDir, emptyOutDir: true },
    plugins,
  });
  const files = filesUnder(outDir);
  const entry = [...files.keys()].find((p) => /^\/assets\/index-[\w-]+\.js$/.test(p));
  if (!entry) throw new Error('no main bundle (assets/index-*.js) in the build');
  const scripts = [...files].filter(([p]) => p.endsWith('.js'));
  return {
    compressed: brotli(files.get(entry)),
    modules,
    benchCodeIn: scripts.filter(([, body]) => benchMarkers.test(body.toString())).map(([p]) => p),
  };
}

function groupOf(id) {
  if (id.includes(`${sep}src${sep}sample-day${sep}`)) return 'sample day';
  if (id.includes(`${sep}src${sep}contracts${sep}`)) return 'contracts';
  if (id.includes(`${sep}node_modules${sep}valibot${sep}`)) return 'Valibot';
  return 'rest';
}

// ------------------------------------------------------------ report
try {
  const page = await buildBenchPage();
  const { server, port } = await serve(page);
  let samples;
  const loadBefore = loadavg()[0];
  try {
    samples = await timeLoads(port);
  } finally {
    server.close();
  }
  const loadAfter = loadavg()[0];
  const shipped = await buildMain(false);
  const stubbed = await buildMain(true);

  const firstCall = samples.cold.map((s) => s.loadMs);
  const afterIcu = samples.warm.map((s) => s.loadMs);
  const firstCallMedian = median(firstCall);
  const share = shipped.compressed - stubbed.compressed;
  const rendered = { 'sample day': 0, contracts: 0, Valibot: 0, rest: 0 };
  for (const [id, length] of shipped.modules) rendered[groupOf(id)] += length;
  const groups = ['sample day', 'contracts', 'Valibot'];
  const sampleDayRendered = groups.reduce((sum, g) => sum + rendered[g], 0);
  const byGroup = Object.fromEntries(
    groups.map((g) => [g, Math.round((share * rendered[g]) / sampleDayRendered)]),
  );
  const split = groups.map((g) => `${g} ${kb(byGroup[g])}`).join(', ');
  const badge = samples.warm[0]?.sourceBadge ?? 'n/a';
  const ms = (value) => `${value.toFixed(2)} ms`;
  const spread = (values) =>
    `${ms(median(values))} (min ${ms(Math.min(...values))}, p90 ${ms(quantile(values, 0.9))})`;

  out(`## Sample day (${runs} cold page loads per series in Chromium, Brotli q11)`);
  out();
  out('| measure | value | target | result |');
  out('|---|---|---|---|');
  out(
    `| the sample day ready (read; built and validated at build time, frozen only outside production builds): first loadSampleDay() of a fresh page, as on the real page, median | ${spread(firstCall)} | < ${targetMs} ms | ${firstCallMedian < targetMs ? 'PASS' : 'MISS'} |`,
  );
  out(
    `| the page's first time formatting (Intl es-MX set-up), timed on its own | ${spread(samples.warm.map((s) => s.intlMs))} | | |`,
  );
  out(`| first loadSampleDay() after that set-up | ${spread(afterIcu)} | | |`);
  out(
    `| import of the sample-day chunk: fetch, parse, evaluate | ${spread(samples.warm.map((s) => s.importMs))} | | |`,
  );
  out(`| main bundle (assets/index-*.js), compressed | ${kb(shipped.compressed)} | | |`);
  out(`| the same with the sample day stubbed out | ${kb(stubbed.compressed)} | | |`);
  out(
    `| share of the sample day (its data and code + contracts + Valibot) | ${kb(share)} (${((100 * share) / shipped.compressed).toFixed(0)} %) | | |`,
  );
  out(`| of which, by Rollup module size | ${split} | | |`);
  out(
    `| shipped build free of bench code | ${shipped.benchCodeIn.length ? `no: ${shipped.benchCodeIn.join(', ')}` : 'yes'} | yes | ${shipped.benchCodeIn.length ? 'MISS' : 'PASS'} |`,
  );
  out();
  out(
    `Load average (1 min) ${loadBefore.toFixed(2)} before and ${loadAfter.toFixed(2)} after the page loads, on ${cpus().length} cores.`,
  );
  out();
  out(`Source badge read back from the bench page: "${badge}".`);

  const jsonOut = process.env.BENCH_SAMPLE_DAY_OUT;
  if (jsonOut) {
    const figures = {
      firstCall: { medianMs: firstCallMedian, p90Ms: quantile(firstCall, 0.9), runs },
      firstCallAfterIcu: { medianMs: median(afterIcu), p90Ms: quantile(afterIcu, 0.9) },
      bundleShare: {
        mainBytes: shipped.compressed,
        stubbedBytes: stubbed.compressed,
        shareBytes: share,
        byGroupBytes: byGroup,
      },
    };
    writeFileSync(jsonOut, `${JSON.stringify(figures, null, 2)}\n`);
  }
} catch (error) {
  process.stderr.write(`bench: ${error instanceof Error ? error.message : String(error)}\n`);
  process.exitCode = 1;
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

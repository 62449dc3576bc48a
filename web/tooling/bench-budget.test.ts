// @vitest-environment node
// The verdicts `make bench` prints: each figure against its target at the
// boundary, a part that left nothing shown as not measured (never as a
// pass), and the report program's exit status over a results folder written
// the way scripts/bench writes it.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, it } from 'vitest';
import {
  budgetRows,
  microMedians,
  parseAssetSummary,
  parseUpdaterMemory,
  unmeasured,
  updaterThroughputs,
  type BudgetInputs,
  type BudgetRow,
} from '../../scripts/lib/bench-budget.mjs';

const repo = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', '..');

// ------------------------------------------------------------ fixture
// The files of one bench run, as the programs write them. Figures sit on or
// near their targets so that each row's verdict is known.
const phase = (medianMs: number, p95Ms: number) => ({
  n: 40,
  medianMs,
  p95Ms,
  maxMs: p95Ms + 10,
  samplesMs: [medianMs, p95Ms],
});
const latencyFile = (engine: string, heaviestMs: number) => ({
  engine,
  description: `${engine} on a virtual display`,
  composer: phase(12, 30), // PASS, PASS
  canvas: phase(20, 40), // MISS, MISS
  switchHeaviest: { module: 'Workspace (Mi plan del día)', ...phase(heaviestMs, 60) },
  switchOthers: phase(9, 14),
  loadAverage: { before: 1.5, after: 1.7, cores: 2 },
});
// bench-input.mjs's summary per contender: medians per input kind.
const inputPhase = (medianMs: number, wholeWindow: number) => ({
  n: 20,
  never: 0,
  medianMs,
  p90Ms: medianMs * 1.5,
  maxMs: medianMs * 2,
  damagedPxMedian: wholeWindow ? 1353600 : 30000,
  wholeWindow,
  samplesMs: [medianMs],
});
const inputContender = (phases: Record<string, ReturnType<typeof inputPhase>>) => ({
  description: 'a contender',
  runs: 2,
  succeeded: 2,
  window: { width: 1440, height: 940 },
  noop: { n: 12, changed: 0 },
  errors: [],
  ...phases,
});
const contender = (paintMs: number, uniqueKb: number, rssKb: number) => ({
  description: 'a contender',
  runs: 3,
  succeeded: 3,
  paintMs,
  pageNowMs: paintMs / 2,
  pssKb: uniqueKb / 2,
  rssKb,
  uniqueKb,
  paintRangeMs: [paintMs - 100, paintMs + 100],
  processes: [],
});
const googleBenchmark = (entries: Array<Record<string, unknown>>) => ({
  context: { date: '2026-12-16', num_cpus: 2 },
  benchmarks: entries,
});
const aggregate = (name: string, bytesPerSecond: number) => ({
  name: `${name}/min_time:2.000_median`,
  run_name: `${name}/min_time:2.000`,
  run_type: 'aggregate',
  aggregate_name: 'median',
  real_time: 80,
  cpu_time: 80,
  time_unit: 'ms',
  bytes_per_second: bytesPerSecond,
});
const iteration = (name: string, microseconds: number, label = '') => ({
  name,
  run_name: name,
  run_type: 'iteration',
  real_time: microseconds * 1000,
  cpu_time: microseconds * 1000,
  time_unit: 'ns',
  label,
});

type Files = Record<string, string>;
function benchFiles(): Files {
  return {
    'assets.txt': `6 files, 271000 bytes -> ${62 * 1024} bytes Brotli (quality 11)\n`, // PASS at 62 KB
    'updater.txt': [
      'BM_Verify/min_time:2.000_median  82.5 ms  79.8 ms  5 bytes_per_second=597.366M/s',
      'archive_bytes=50015571',
      // Peak exactly 16 MB above the memory before it: PASS.
      `rss_before_kib=13564 peak_after_download_kib=20000 peak_rss_kib=${13564 + 16 * 1024} events=3055 seconds=1.08`,
      '',
    ].join('\n'),
    'updater.json': JSON.stringify(
      googleBenchmark([
        aggregate('BM_Blake2b512', 600e6),
        aggregate('BM_Verify', 597e6),
        aggregate('BM_VerifyStreamed', 540e6), // 0.90: PASS
      ]),
    ),
    'micro/default/r1-serve-page.json': JSON.stringify(
      googleBenchmark([iteration('serve/page', 90, '227102 -> 65375 bytes')]),
    ),
    'micro/default/r1-decompress-page.json': JSON.stringify(
      googleBenchmark([iteration('decompress/page', 100)]),
    ),
    'micro/default/r1-serve-synthetic400k.json': JSON.stringify(
      googleBenchmark([iteration('serve/synthetic400k', 110)]),
    ),
    'micro/default/r1-decompress-synthetic400k.json': JSON.stringify(
      googleBenchmark([iteration('decompress/synthetic400k', 100)]),
    ),
    'startup.json': JSON.stringify({
      config: { runs: 3 },
      summary: {
        host: contender(1250, 55 * 1024, 60 * 1024),
        'host-empty': contender(1000, 40 * 1024, 50 * 1024), // 1.25: PASS
        bare: contender(1200, 54 * 1024, 59 * 1024), // 1.04: PASS
        chromium: contender(1200, 100 * 1024, 100 * 1024), // 1.04: MISS; memory 0.55 PASS, RSS 0.60 MISS
      },
      results: [],
      loadAverage: { before: 3.25, after: 4.5, cores: 2 },
    }),
    'input-screen.json': JSON.stringify({
      summary: {
        app: inputContender({
          key: inputPhase(45, 20), // 1.50 × Chromium: PASS
          click: inputPhase(121, 20), // 1.51 ×: MISS
          hover: inputPhase(40, 20), // 1.0 ×: PASS
        }),
        chromium: inputContender({
          key: inputPhase(30, 0),
          click: inputPhase(80, 20),
          hover: inputPhase(40, 0),
        }),
        bare: inputContender({ key: inputPhase(25, 20) }),
      },
      loadAverage: { before: 2.5, after: 3, cores: 2 },
    }),
    'latency-webkit.json': JSON.stringify(latencyFile('webkit', 15.9)), // PASS
    'latency-chromium.json': JSON.stringify(latencyFile('chromium', 16)), // MISS: strictly below
    // Hand-written as web/bench/sample-day.bench.mjs writes it.
    'sample-day.json': JSON.stringify({
      firstCall: { medianMs: 4.2, p90Ms: 6.1, runs: 30 },
      withFirstFormat: { medianMs: 9.5, p90Ms: 12.2, runs: 30 },
    }),
  };
}

const json = (files: Files, name: string): unknown =>
  files[name] === undefined ? null : JSON.parse(files[name]);
function inputsFrom(files: Files): BudgetInputs {
  return {
    latency: {
      webkit: json(files, 'latency-webkit.json'),
      chromium: json(files, 'latency-chromium.json'),
    },
    inputScreen: json(files, 'input-screen.json'),
    sampleDay: json(files, 'sample-day.json'),
    startup: json(files, 'startup.json'),
    assets: parseAssetSummary(files['assets.txt']),
    micro: microMedians(
      Object.keys(files)
        .filter((name) => name.startsWith('micro/'))
        .map((name) => json(files, name)),
    ),
    updaterMemory: parseUpdaterMemory(files['updater.txt']),
    updaterThroughputs: updaterThroughputs(json(files, 'updater.json')),
  };
}

const ROW = {
  composerMedian: 'Keystroke → painted, chat composer, WebKit window, median',
  composerP95: 'Keystroke → painted, chat composer, WebKit window, p95',
  lienzoMedian: 'Keystroke → painted, Lienzo search, WebKit window, median',
  lienzoP95: 'Keystroke → painted, Lienzo search, WebKit window, p95',
  switchWebKit: 'Module switch → painted, heaviest screen (Workspace), WebKit window',
  switchChromium: 'Module switch → painted, heaviest screen (Workspace), Chromium',
  inputKey: 'Input → on screen, keystroke in the chat composer, app / Chromium --app',
  inputClick: 'Input → on screen, click on a sidebar module → content, app / Chromium --app',
  inputHover: 'Input → on screen, hover on a sidebar entry, app / Chromium --app',
  sampleDay: 'Sample day built and validated, first call (Chromium)',
  emptyPage: 'Cold start → first paint, host with the app / host with an empty page',
  bare: 'Cold start → first paint, host / bare WebKitGTK window, same page',
  chromium: 'Cold start → first paint, host / Chromium --app, same page',
  assets: 'Compressed assets in the executable',
  memory: 'Resident memory after first paint, each page once, host / Chromium',
  update: 'Peak resident memory while downloading and installing a 50 MB update',
  verification: 'Update verification / BLAKE2b-512 alone (throughput)',
  rssSum: 'Memory after first paint, RSS summed per process, host / Chromium',
} as const;

const verdictOf = (rows: BudgetRow[], measure: string) => {
  const found = rows.find((r) => r.measure === measure);
  if (!found) throw new Error(`no row "${measure}" in ${rows.map((r) => r.measure).join(' | ')}`);
  return found.result;
};

type Edit = (files: Files) => void;
// The edits reach into the files' JSON by the paths the programs write.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Written = any;
const editJson =
  (name: string, change: (value: Written) => void): Edit =>
  (files) => {
    const value = JSON.parse(files[name] ?? 'null');
    change(value);
    files[name] = JSON.stringify(value);
  };

// ------------------------------------------------------------ verdicts
describe('budgetRows', () => {
  it('lists the performance table first, in its order, then the other measures', () => {
    const rows = budgetRows(inputsFrom(benchFiles()));
    const table = Object.values(ROW).length;
    expect(rows.map((r) => r.measure).slice(0, table)).toEqual(Object.values(ROW));
    expect(rows.slice(table).map((r) => r.measure)).toEqual([
      'Serve / decompress, the page’s main script (63.8 KB)',
      'Serve / decompress, a synthetic 400 KB script',
    ]);
  });

  it('judges each figure of a whole run', () => {
    const rows = budgetRows(inputsFrom(benchFiles()));
    expect(Object.fromEntries(rows.map((r) => [r.measure, r.result]))).toEqual({
      [ROW.composerMedian]: 'PASS',
      [ROW.composerP95]: 'PASS',
      [ROW.lienzoMedian]: 'MISS',
      [ROW.lienzoP95]: 'MISS',
      [ROW.switchWebKit]: 'PASS',
      [ROW.switchChromium]: 'MISS',
      [ROW.inputKey]: 'PASS',
      [ROW.inputClick]: 'MISS',
      [ROW.inputHover]: 'PASS',
      [ROW.sampleDay]: 'PASS',
      [ROW.emptyPage]: 'PASS',
      [ROW.bare]: 'PASS',
      [ROW.chromium]: 'MISS',
      [ROW.assets]: 'PASS',
      [ROW.memory]: 'PASS',
      [ROW.update]: 'PASS',
      [ROW.verification]: 'PASS',
      [ROW.rssSum]: 'MISS',
      'Serve / decompress, the page’s main script (63.8 KB)': 'PASS',
      'Serve / decompress, a synthetic 400 KB script': 'MISS',
    });
    expect(unmeasured(rows)).toEqual([]);
  });

  // Each target at its boundary: "<" targets miss on the limit, "≤" and "≥"
  // targets pass on it.
  it.each<[string, Edit, string, string]>([
    [
      'composer median on 16 ms',
      editJson('latency-webkit.json', (v) => (v.composer.medianMs = 16)),
      ROW.composerMedian,
      'MISS',
    ],
    [
      'composer median just under',
      editJson('latency-webkit.json', (v) => (v.composer.medianMs = 15.99)),
      ROW.composerMedian,
      'PASS',
    ],
    [
      'composer p95 on 33 ms',
      editJson('latency-webkit.json', (v) => (v.composer.p95Ms = 33)),
      ROW.composerP95,
      'MISS',
    ],
    [
      'Lienzo p95 just under 33 ms',
      editJson('latency-webkit.json', (v) => (v.canvas.p95Ms = 32.9)),
      ROW.lienzoP95,
      'PASS',
    ],
    // A fast median does not hide a slow tail, nor the other way round.
    [
      'fast median, slow p95',
      editJson('latency-webkit.json', (v) => (v.composer.p95Ms = 50)),
      ROW.composerMedian,
      'PASS',
    ],
    [
      'slow switch in WebKit, fast in Chromium',
      editJson('latency-webkit.json', (v) => (v.switchHeaviest.medianMs = 40)),
      ROW.switchWebKit,
      'MISS',
    ],
    [
      'Chromium switch under 16 ms',
      editJson('latency-chromium.json', (v) => (v.switchHeaviest.medianMs = 10)),
      ROW.switchChromium,
      'PASS',
    ],
    [
      'keystroke on screen 1.6 × Chromium',
      editJson('input-screen.json', (v) => (v.summary.app.key.medianMs = 48)),
      ROW.inputKey,
      'MISS',
    ],
    [
      'click on screen exactly 1.5 × Chromium',
      editJson('input-screen.json', (v) => (v.summary.app.click.medianMs = 120)),
      ROW.inputClick,
      'PASS',
    ],
    // The app faster than Chromium is a pass, not a fault.
    [
      'hover on screen faster than Chromium',
      editJson('input-screen.json', (v) => (v.summary.app.hover.medianMs = 10)),
      ROW.inputHover,
      'PASS',
    ],
    [
      'sample day on 5 ms',
      editJson('sample-day.json', (v) => (v.firstCall.medianMs = 5)),
      ROW.sampleDay,
      'MISS',
    ],
    [
      'host 1.26 × the empty page',
      editJson('startup.json', (v) => (v.summary.host.paintMs = 1260)),
      ROW.emptyPage,
      'MISS',
    ],
    [
      'host as fast as Chromium',
      editJson('startup.json', (v) => (v.summary.chromium.paintMs = 1250)),
      ROW.chromium,
      'PASS',
    ],
    [
      'host 1.05 × the bare window',
      editJson('startup.json', (v) => (v.summary.bare.paintMs = 1250 / 1.05)),
      ROW.bare,
      'PASS',
    ],
    [
      'host 1.06 × the bare window',
      editJson('startup.json', (v) => (v.summary.bare.paintMs = 1250 / 1.06)),
      ROW.bare,
      'MISS',
    ],
    [
      'memory 0.56 of Chromium',
      editJson('startup.json', (v) => (v.summary.host.uniqueKb = 56 * 1024)),
      ROW.memory,
      'MISS',
    ],
    [
      'assets one byte over 62 KB',
      (f) => (f['assets.txt'] = `6 files, 1 bytes -> ${62 * 1024 + 1} bytes Brotli`),
      ROW.assets,
      'MISS',
    ],
    [
      'update peak 1 KB over before + 16 MB',
      (f) => (f['updater.txt'] = `rss_before_kib=10000 peak_rss_kib=${10000 + 16 * 1024 + 1}`),
      ROW.update,
      'MISS',
    ],
    // The streamed check is the one a download goes through: it alone can miss.
    [
      'streamed verification at 0.89',
      editJson('updater.json', (v) => (v.benchmarks[2].bytes_per_second = 534e6)),
      ROW.verification,
      'MISS',
    ],
    [
      'one-piece verification at 0.89',
      editJson('updater.json', (v) => (v.benchmarks[1].bytes_per_second = 534e6)),
      ROW.verification,
      'MISS',
    ],
  ])('%s', (_, edit, measure, expected) => {
    const files = benchFiles();
    edit(files);
    expect(verdictOf(budgetRows(inputsFrom(files)), measure)).toBe(expected);
  });

  // A part that left nothing makes its own rows NOT MEASURED and no others.
  it.each<[string, Edit, string[]]>([
    ['no sample-day.json (its bench failed)', (f) => delete f['sample-day.json'], [ROW.sampleDay]],
    [
      'a sample day without its first call',
      editJson('sample-day.json', (v) => delete v.firstCall),
      [ROW.sampleDay],
    ],
    [
      'the empty page never painted',
      editJson('startup.json', (v) => delete v.summary['host-empty']),
      [ROW.emptyPage],
    ],
    [
      'no WebKit latency',
      (f) => delete f['latency-webkit.json'],
      [ROW.composerMedian, ROW.composerP95, ROW.lienzoMedian, ROW.lienzoP95, ROW.switchWebKit],
    ],
    ['no Chromium latency', (f) => delete f['latency-chromium.json'], [ROW.switchChromium]],
    [
      'no input-to-screen results',
      (f) => delete f['input-screen.json'],
      [ROW.inputKey, ROW.inputClick, ROW.inputHover],
    ],
    [
      'Chromium never measured for input to screen',
      editJson('input-screen.json', (v) => delete v.summary.chromium),
      [ROW.inputKey, ROW.inputClick, ROW.inputHover],
    ],
    [
      "most of the app's clicks never showed a change (no median)",
      editJson('input-screen.json', (v) => (v.summary.app.click.medianMs = null)),
      [ROW.inputClick],
    ],
    [
      'the update client failed (no memory line)',
      (f) => (f['updater.txt'] = 'archive_bytes=50015571\n'),
      [ROW.update],
    ],
    ['no updater_bench JSON', (f) => delete f['updater.json'], [ROW.verification]],
    [
      'the streamed verification erred',
      editJson('updater.json', (v) => (v.benchmarks[2].error_occurred = true)),
      [ROW.verification],
    ],
    ['no asset summary', (f) => (f['assets.txt'] = 'embed_assets: no files\n'), [ROW.assets]],
  ])('%s', (_, edit, expected) => {
    const files = benchFiles();
    edit(files);
    const rows = budgetRows(inputsFrom(files));
    expect(unmeasured(rows)).toEqual(expected);
    for (const measure of expected)
      expect(rows.find((r) => r.measure === measure)?.value).toMatch(/n\/a/);
  });
});

describe('input to screen rows', () => {
  const rowOf = (files: Files, measure: string) =>
    budgetRows(inputsFrom(files)).find((r) => r.measure === measure);

  it('show both medians, the bare window floor and the whole-window damage', () => {
    expect(rowOf(benchFiles(), ROW.inputKey)).toEqual({
      measure: ROW.inputKey,
      value:
        '1.50 (app 45 ms, p90 68 ms / Chromium 30 ms, p90 45 ms; bare window 25 ms; ' +
        'whole window damaged: app 20/20, Chromium 0/20)',
      target: '≤ 1.50 (goal 1.00)',
      result: 'PASS',
    });
    // No floor for clicks: the bare window has nothing to click.
    expect(rowOf(benchFiles(), ROW.inputClick)?.value).not.toMatch(/bare window/);
  });

  it('say when inputs never showed or a no-op input changed pixels', () => {
    const files = benchFiles();
    editJson('input-screen.json', (v) => {
      v.summary.app.hover.never = 3;
      v.summary.chromium.noop.changed = 1;
    })(files);
    const value = rowOf(files, ROW.inputHover)?.value;
    expect(value).toContain('app 40 ms, p90 60 ms, 3 never shown');
    expect(value).toContain('no-op inputs that changed pixels: chromium 1/12');
  });
});

describe('updaterThroughputs', () => {
  it('takes the median of iterations when run without repetitions', () => {
    const report = googleBenchmark(
      [700e6, 500e6, 600e6].map((bps) => ({
        ...iteration('BM_Blake2b512/min_time:2.000', 1),
        bytes_per_second: bps,
      })),
    );
    expect(updaterThroughputs(report)?.blake2b).toBe(600e6);
  });
});

// ------------------------------------------------------------ the program
describe('bench-report.mjs over a results folder', () => {
  const folders: string[] = [];
  afterEach(() => {
    for (const folder of folders.splice(0)) rmSync(folder, { recursive: true, force: true });
  });
  function report(files: Files) {
    const dir = mkdtempSync(join(tmpdir(), 'tavimek-bench-report-'));
    folders.push(dir);
    for (const [name, text] of Object.entries(files)) {
      mkdirSync(join(dir, name, '..'), { recursive: true });
      writeFileSync(join(dir, name), text);
    }
    const run = spawnSync(
      process.execPath,
      [join(repo, 'scripts', 'bench-report.mjs'), '--dir', dir],
      {
        encoding: 'utf8',
      },
    );
    const markdown = readFileSync(join(dir, 'results.md'), 'utf8');
    return { status: run.status, stdout: run.stdout, stderr: run.stderr, markdown };
  }
  const markdownRow = (markdown: string, measure: string) =>
    markdown.split('\n').find((line) => line.startsWith(`| ${measure} |`));

  it('prints and writes every row with its target and verdict, and exits 0', () => {
    const { status, stdout, stderr, markdown } = report(benchFiles());
    expect(stderr).toBe('');
    expect(status).toBe(0);
    expect(markdownRow(markdown, ROW.sampleDay)).toBe(
      `| ${ROW.sampleDay} | 4.20 ms (p90 6.10 ms, 30 loads) | < 5 ms | PASS |`,
    );
    expect(markdownRow(markdown, ROW.update)).toBe(
      `| ${ROW.update} | 29.2 MB = 13.2 MB before + 16.0 MB | ≤ before + 16 MB | PASS |`,
    );
    for (const measure of Object.values(ROW)) {
      expect(markdownRow(markdown, measure)).toMatch(/\| (PASS|MISS) \|$/);
      expect(stdout).toContain(measure);
    }
    // The shared machine's load goes with the start-up figures.
    expect(markdown).toContain('load average (1 min) 3.25 before, 4.50 after, 2 cores');
  });

  it.each<[string, Edit, RegExp]>([
    ['sample-day.json missing', (f) => delete f['sample-day.json'], /not measured: Sample day/],
    [
      'sample-day.json cut short',
      (f) => (f['sample-day.json'] = '{"firstCall": {"medi'),
      /unreadable sample-day\.json/,
    ],
    ['startup.json missing', (f) => delete f['startup.json'], /not measured: .*Cold start/],
  ])('exits 1 and says NOT MEASURED when %s', (_, edit, message) => {
    const files = benchFiles();
    edit(files);
    const { status, stderr, markdown } = report(files);
    expect(status).toBe(1);
    expect(stderr).toMatch(message);
    expect(markdown).toMatch(/\| NOT MEASURED \|$/m);
  });
});

// The bench driver embeds a node program in single quotes: an apostrophe in
// it once ended the quote and left `make bench` unable to start.
describe('scripts/bench', () => {
  it('parses as a shell script', () => {
    const check = spawnSync('bash', ['-n', join(repo, 'scripts', 'bench')], { encoding: 'utf8' });
    expect(check.stderr).toBe('');
    expect(check.status).toBe(0);
  });
});

// Turns the raw results of scripts/bench into one table: printed, and written
// as Markdown for the README. Every figure is a median unless named (p95,
// p90); ratios are of medians measured in the same interleaved run. Each
// row's figure is judged against its target (scripts/lib/bench-budget.mjs):
// PASS or MISS, which never change the exit status, or NOT MEASURED when a
// part left no figure, which does.
//
//   node scripts/bench-report.mjs --dir build/bench
//
// Reads from the directory: assets.txt (the generator's summary line for the
// shipped table), micro/default/*.json (Google Benchmark JSON, one file per
// process), updater.txt (updater_memory's line), updater.json (updater_bench,
// Google Benchmark JSON), startup.json (bench-startup.mjs),
// latency-webkit.json and latency-chromium.json (interaction latency),
// input-screen.json (input to screen from outside the window, bench-input.mjs),
// sample-day.json (web/bench/sample-day.bench.mjs); writes results.md.
// Exit status: 0 when every row has its figure, 1 when some could not be
// measured (their rows say NOT MEASURED), 2 on usage errors.
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  budgetRows,
  fmt,
  mb,
  microMedians,
  parseAssetSummary,
  parseUpdaterMemory,
  ratio,
  unmeasured,
  updaterThroughputs,
} from './lib/bench-budget.mjs';

const dir = process.argv[2] === '--dir' && process.argv[3] ? process.argv[3] : null;
if (!dir) {
  console.error('usage: bench-report.mjs --dir <directory>');
  process.exit(2);
}
// A part that left no file, or one that cannot be read, counts as not
// measured: its rows say so, and the exit status is 1.
const problems = [];
function readText(name) {
  const path = join(dir, name);
  if (!existsSync(path)) return null;
  try {
    return readFileSync(path, 'utf8');
  } catch (error) {
    problems.push(`${name}: ${error.message}`);
    return null;
  }
}
function readJson(name) {
  const text = readText(name);
  if (text === null) return null;
  try {
    return JSON.parse(text);
  } catch (error) {
    problems.push(`${name}: ${error.message}`);
    return null;
  }
}

const microDir = join(dir, 'micro', 'default');
const micro = microMedians(
  (existsSync(microDir) ? readdirSync(microDir) : []).map((name) =>
    readJson(join('micro', 'default', name)),
  ),
);
const startup = readJson('startup.json');
const s = startup?.summary ?? {};
const runs = startup?.config?.runs ?? 'n/a';
const startupLoad = startup?.loadAverage
  ? `load average (1 min) ${fmt(startup.loadAverage.before, 2)} before, ${fmt(startup.loadAverage.after, 2)} after, ${startup.loadAverage.cores} cores`
  : null;
const get = (name, key) => s[name]?.[key] ?? null;
const latency = {
  webkit: readJson('latency-webkit.json'),
  chromium: readJson('latency-chromium.json'),
};
const inputScreen = readJson('input-screen.json');
const budget = budgetRows({
  latency,
  inputScreen,
  sampleDay: readJson('sample-day.json'),
  startup,
  assets: parseAssetSummary(readText('assets.txt')),
  micro,
  updaterMemory: parseUpdaterMemory(readText('updater.txt')),
  updaterThroughputs: updaterThroughputs(readJson('updater.json')),
});
const rows = budget.map((r) => [r.measure, r.value, r.target, r.result]);

const microRows = [];
for (const table of ['page', 'synthetic400k']) {
  const serve = micro[`serve/${table}`];
  const decompress = micro[`decompress/${table}`];
  const entry = micro[`entry/${table}`];
  const bytes = /(\d+) -> (\d+) bytes/.exec(serve?.label ?? '');
  const size = bytes ? ` (${(Number(bytes[2]) / 1024).toFixed(1)} KB)` : '';
  microRows.push([
    `${table}${size}`,
    fmt(serve?.us, 1),
    fmt(decompress?.us, 1),
    fmt(entry?.us, 1),
    fmt(ratio(serve?.us, decompress?.us), 2),
    fmt(ratio(serve?.us, entry?.us), 2),
  ]);
}

// -------------------------------------------------- interaction latency
// The page's own measures (web/src/latency-marks.ts) after real input, one
// keystroke or click at a time: latency-webkit.json (the host's window,
// web/journeys/latency.bench.ts) and latency-chromium.json
// (web/bench/latency.bench.mjs).
const latencyHeader = ['engine', 'interaction', 'n', 'median ms', 'p95 ms', 'max ms'];
const latencyRows = [];
for (const result of [latency.webkit, latency.chromium]) {
  if (!result) continue;
  for (const [label, phase] of [
    ['chat composer keystroke', result.composer],
    ['Lienzo search keystroke', result.canvas],
    [
      `switch into ${result.switchHeaviest?.module ?? 'the heaviest module'}`,
      result.switchHeaviest,
    ],
    ['switch into the other modules', result.switchOthers],
  ]) {
    if (!phase) continue;
    latencyRows.push([
      result.engine,
      label,
      fmt(phase.n),
      fmt(phase.medianMs, 1),
      fmt(phase.p95Ms, 1),
      fmt(phase.maxMs, 1),
    ]);
  }
}
const latencyNotes = [latency.webkit, latency.chromium]
  .filter(Boolean)
  .map(
    (r) =>
      `${r.engine}: ${r.description}; load average (1 min) ${fmt(r.loadAverage?.before, 2)} before, ${fmt(r.loadAverage?.after, 2)} after, ${r.loadAverage?.cores ?? 'n/a'} cores.`,
  );

// -------------------------------------------------- input to screen
// From outside the window (bench-input.mjs): each input's time to the first
// damage whose pixels changed, and how much of the window it damaged.
const inputHeader = [
  'contender',
  'input',
  'n',
  'never',
  'median ms',
  'p90 ms',
  'max ms',
  'damaged (median)',
  'whole window',
];
const inputRows = [];
const inputTitles = {
  key: 'keystroke, composer',
  click: 'click → content',
  hover: 'hover, sidebar',
};
for (const [name, c] of Object.entries(inputScreen?.summary ?? {})) {
  const windowPx = c.window ? c.window.width * c.window.height : null;
  for (const [kind, title] of Object.entries(inputTitles)) {
    const phase = c[kind];
    if (!phase) continue;
    const share = windowPx ? ` (${fmt((100 * phase.damagedPxMedian) / windowPx)} %)` : '';
    inputRows.push([
      name,
      title,
      fmt(phase.n),
      fmt(phase.never),
      fmt(phase.medianMs, 1),
      fmt(phase.p90Ms, 1),
      fmt(phase.maxMs, 1),
      `${fmt(phase.damagedPxMedian)} px${share}`,
      `${fmt(phase.wholeWindow)}/${fmt(phase.n)}`,
    ]);
  }
}
const inputNotes = inputScreen
  ? [
      ...Object.entries(inputScreen.summary ?? {}).map(
        ([name, c]) =>
          `${name}: ${c.description}; window ${c.window ? `${c.window.width}×${c.window.height}` : 'n/a'}; ` +
          `${c.succeeded}/${c.runs} runs; no-op inputs that changed pixels ${c.noop?.changed ?? 'n/a'}/${c.noop?.n ?? 'n/a'}` +
          (c.errors?.length ? `; failed: ${c.errors.join('; ')}` : '') +
          '.',
      ),
      `Load average (1 min) ${fmt(inputScreen.loadAverage?.before, 2)} before, ${fmt(inputScreen.loadAverage?.after, 2)} after, ${inputScreen.loadAverage?.cores ?? 'n/a'} cores.`,
    ]
  : [];

const contenderRows = Object.entries(s).map(([name, c]) => [
  name,
  c.description,
  fmt(c.paintMs),
  c.paintRangeMs ? `${fmt(c.paintRangeMs[0])}–${fmt(c.paintRangeMs[1])}` : 'n/a',
  fmt(c.pageNowMs),
  fmt(mb(c.uniqueKb)),
  fmt(mb(c.pssKb)),
  fmt(mb(c.rssKb)),
  `${c.succeeded}/${c.runs}`,
]);

// The rendering choices, on the bare window: WebKit's hardware-acceleration
// policy against GTK's renderer.
const cell = (name) =>
  s[name]
    ? `${fmt(get(name, 'paintMs'))} ms (page ${fmt(get(name, 'pageNowMs'))}), ${fmt(mb(get(name, 'uniqueKb')))} MB`
    : 'n/a';
const renderingRows = [
  ['WebKit default (GL, llvmpipe)', cell('bare-gl'), cell('bare-gl-cairo')],
  ["NEVER (the host's choice without a GPU)", cell('bare-never-gl'), cell('bare')],
];

const processRows = [];
for (const [name, c] of Object.entries(s)) {
  for (const p of c.processes ?? []) {
    processRows.push([name, p.comm, fmt(p.count), fmt(mb(p.pssKb), 1), fmt(mb(p.rssKb), 1)]);
  }
}

// ---------------------------------------------------------------- output
function markdownTable(header, body) {
  return [
    `| ${header.join(' | ')} |`,
    `|${header.map(() => '---').join('|')}|`,
    ...body.map((r) => `| ${r.join(' | ')} |`),
  ].join('\n');
}
function textTable(header, body) {
  const all = [header, ...body];
  const widths = header.map((_, i) => Math.max(...all.map((r) => String(r[i]).length)));
  const line = (r) => r.map((cell, i) => String(cell).padEnd(widths[i])).join('  ');
  return [line(header), widths.map((w) => '-'.repeat(w)).join('  '), ...body.map(line)].join('\n');
}

const date = new Date().toISOString().slice(0, 10);
const budgetHeader = ['measure', 'median', 'target', 'result'];
const microHeader = [
  'script',
  'serve µs',
  'decompress µs',
  'decompress_entry µs',
  'serve/decompress',
  'serve/decompress_entry',
];
const contenderHeader = [
  'contender',
  'what',
  'first paint ms',
  'range ms',
  'page performance.now() ms',
  'resident pages MB',
  'PSS MB',
  'RSS sum MB',
  'painted',
];
const processHeader = ['contender', 'process', 'count', 'PSS MB', 'RSS MB'];

const markdown = [
  `### Benchmarks (${date}; Xvfb, ${runs} interleaved cold runs per contender, medians)`,
  '',
  markdownTable(budgetHeader, rows),
  '',
  '#### Asset serving (Google Benchmark; medians over interleaved processes × repetitions)',
  '',
  markdownTable(microHeader, microRows),
  '',
  '#### Start-up and memory per contender',
  '',
  markdownTable(contenderHeader, contenderRows),
  '',
  ...(startupLoad ? [`- While measured: ${startupLoad}.`, ''] : []),
  '#### Rendering choices (bare window: first paint, page clock, resident pages of the tree)',
  '',
  markdownTable(
    ['WebKit hardware-acceleration policy', 'GTK renderer default (GL)', 'GSK_RENDERER=cairo'],
    renderingRows,
  ),
  '',
  '#### Interaction latency (the page’s measures after real input; one keystroke or click at a time)',
  '',
  markdownTable(latencyHeader, latencyRows),
  '',
  ...latencyNotes.map((note) => `- ${note}`),
  '',
  'From the input event (a typed character: its keydown; a click: the click) to the end of',
  'the next frame painted after the render it caused: a task queued from that frame’s',
  'animation callback. The targets are reported, never enforced.',
  '',
  '#### Input to screen (from outside the window: X DAMAGE, input through XTEST)',
  '',
  markdownTable(inputHeader, inputRows),
  '',
  ...inputNotes.map((note) => `- ${note}`),
  '',
  'From the input sent through XTEST to the first damage of the window whose pixels differ',
  'from before it (a caret’s blink excluded); a click counts only a change in the content',
  'area. “never”: no change within the limit. “whole window”: inputs that damaged at least',
  '95 % of the window before their change showed.',
  '',
  '#### Memory by process (medians)',
  '',
  markdownTable(processHeader, processRows),
  '',
  'First paint: from just before the process is started to the arrival of the page’s',
  'report, sent after its first painted frame; “page performance.now()” is the page’s own',
  'clock at that moment. Memory 1 s after first paint over the whole process tree:',
  '“resident pages” counts every physical page mapped by any process of the tree once',
  '(from /proc/PID/pagemap), PSS shares pages with every process on the machine, “RSS sum”',
  'counts shared libraries once per process.',
  '',
].join('\n');
writeFileSync(join(dir, 'results.md'), markdown);

console.log(`\nBenchmarks (${runs} interleaved cold runs per contender, medians)\n`);
console.log(textTable(budgetHeader, rows));
console.log('\nAsset serving (µs)\n');
console.log(textTable(microHeader, microRows));
console.log('\nRendering choices (bare window: first paint, page clock, resident pages)\n');
console.log(
  textTable(['WebKit policy', 'GTK renderer default (GL)', 'GSK_RENDERER=cairo'], renderingRows),
);
console.log('\nInteraction latency (page measures after real input)\n');
console.log(textTable(latencyHeader, latencyRows));
for (const note of latencyNotes) console.log(note);
console.log('\nInput to screen (from outside the window)\n');
console.log(textTable(inputHeader, inputRows));
for (const note of inputNotes) console.log(note);
console.log('\nStart-up and memory\n');
console.log(textTable(contenderHeader, contenderRows));
if (startupLoad) console.log(`While measured: ${startupLoad}.`);
console.log(`\nMarkdown: ${join(dir, 'results.md')}`);

const missing = unmeasured(budget);
for (const problem of problems) console.error(`bench-report: unreadable ${problem}`);
if (missing.length > 0) {
  console.error(`bench-report: not measured: ${missing.join('; ')}`);
  process.exit(1);
}

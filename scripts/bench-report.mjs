// Turns the raw results of scripts/bench into one table: printed, and written
// as Markdown for the README. Every figure is a median; ratios are of medians
// measured in the same interleaved run. Targets are reported PASS or MISS and
// never change the exit status (only unreadable input does).
//
//   node scripts/bench-report.mjs --dir build/bench
//
// Reads from the directory: assets.txt (the generator's summary line for the
// shipped table), micro/default/*.json (Google
// Benchmark JSON, one file per process), startup.json (bench-startup.mjs);
// writes results.md.
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2] === '--dir' && process.argv[3] ? process.argv[3] : null;
if (!dir) {
  console.error('usage: bench-report.mjs --dir <directory>');
  process.exit(2);
}
const readJson = (name) =>
  existsSync(join(dir, name)) ? JSON.parse(readFileSync(join(dir, name), 'utf8')) : null;

const targets = { asset: 1.05, bare: 1.05, chromium: 1.0, memory: 0.55, assetsKb: 62 };
const verdict = (value, limit) => (value === null ? 'n/a' : value <= limit ? 'PASS' : 'MISS');
const fmt = (value, digits = 0) =>
  value === null || value === undefined ? 'n/a' : value.toFixed(digits);
const ratio = (a, b) =>
  a === null || b === null || a === undefined || b === undefined || b === 0 ? null : a / b;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const mb = (kb) => (kb === null || kb === undefined ? null : kb / 1024);

const rows = []; // [measure, value, target, result]

// ------------------------------------------------------------ asset table
const assetLine = existsSync(join(dir, 'assets.txt'))
  ? readFileSync(join(dir, 'assets.txt'), 'utf8')
  : '';
const assetMatch = /(\d+) files, (\d+) bytes -> (\d+) bytes Brotli/.exec(assetLine);
if (assetMatch) {
  const [, files, raw, stored] = assetMatch.map(Number);
  const kb = stored / 1024;
  rows.push([
    'Compressed assets in the executable',
    `${kb.toFixed(1)} KB (${files} files, ${(raw / 1024).toFixed(1)} KB served)`,
    `≤ ${targets.assetsKb} KB`,
    verdict(kb, targets.assetsKb),
  ]);
} else {
  rows.push(['Compressed assets in the executable', 'n/a', `≤ ${targets.assetsKb} KB`, 'n/a']);
}

// ------------------------------------------------------- microbenchmarks
// Median over every repetition of every round (one process per round).
function medians(sub) {
  const folder = join(dir, 'micro', sub);
  const samples = {};
  const labels = {};
  for (const name of existsSync(folder) ? readdirSync(folder) : []) {
    const report = JSON.parse(readFileSync(join(folder, name), 'utf8'));
    for (const b of report.benchmarks ?? []) {
      if (b.run_type !== 'iteration' || b.error_occurred) continue;
      const scale = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[b.time_unit] ?? 1e-3;
      (samples[b.run_name] ??= []).push(b.real_time * scale);
      labels[b.run_name] = b.label ?? '';
    }
  }
  const out = {};
  for (const [name, values] of Object.entries(samples)) {
    out[name] = { us: median(values), n: values.length, label: labels[name] };
  }
  return out;
}
const micro = medians('default');
const microRows = [];
for (const [table, title] of [
  ['page', 'the page’s main script'],
  ['synthetic400k', 'a synthetic 400 KB script'],
]) {
  const serve = micro[`serve/${table}`];
  const decompress = micro[`decompress/${table}`];
  const entry = micro[`entry/${table}`];
  const r = ratio(serve?.us, decompress?.us);
  const bytes = /(\d+) -> (\d+) bytes/.exec(serve?.label ?? '');
  const size = bytes ? ` (${(Number(bytes[2]) / 1024).toFixed(1)} KB)` : '';
  rows.push([
    `Serve / decompress, ${title}${size}`,
    r === null ? 'n/a' : `${r.toFixed(2)} (${fmt(serve.us, 1)} µs / ${fmt(decompress.us, 1)} µs)`,
    `≤ ${targets.asset}`,
    verdict(r, targets.asset),
  ]);
  microRows.push([
    `${table}${size}`,
    fmt(serve?.us, 1),
    fmt(decompress?.us, 1),
    fmt(entry?.us, 1),
    fmt(r, 2),
    fmt(ratio(serve?.us, entry?.us), 2),
  ]);
}

// ------------------------------------------------- start-up and memory
const startup = readJson('startup.json');
const s = startup?.summary ?? {};
const runs = startup?.config?.runs ?? 'n/a';
const get = (name, key) => s[name]?.[key] ?? null;
function startupRows(host, bare, suffix) {
  if (!s[host]) return;
  const rHost = ratio(get(host, 'paintMs'), get(bare, 'paintMs'));
  const rChromium = ratio(get(host, 'paintMs'), get('chromium', 'paintMs'));
  const rUnique = ratio(get(host, 'uniqueKb'), get('chromium', 'uniqueKb'));
  const rPss = ratio(get(host, 'pssKb'), get('chromium', 'pssKb'));
  const rRss = ratio(get(host, 'rssKb'), get('chromium', 'rssKb'));
  const ms = (name) => `${fmt(get(name, 'paintMs'))} ms`;
  const mem = (name, key) => `${fmt(mb(get(name, key)))} MB`;
  rows.push(
    [
      `Cold start → first paint, host / bare WebKitGTK${suffix}`,
      `${fmt(rHost, 2)} (${ms(host)} / ${ms(bare)})`,
      `≤ ${targets.bare}`,
      verdict(rHost, targets.bare),
    ],
    [
      `Cold start → first paint, host / Chromium app${suffix}`,
      `${fmt(rChromium, 2)} (${ms(host)} / ${ms('chromium')})`,
      `≤ ${targets.chromium}`,
      verdict(rChromium, targets.chromium),
    ],
    [
      `Memory after first paint, host / Chromium app, resident pages of the tree${suffix}`,
      `${fmt(rUnique, 2)} (${mem(host, 'uniqueKb')} / ${mem('chromium', 'uniqueKb')}; PSS ${fmt(rPss, 2)})`,
      `≤ ${targets.memory}`,
      verdict(rUnique, targets.memory),
    ],
    [
      `Memory after first paint, host / Chromium app, RSS summed per process${suffix}`,
      `${fmt(rRss, 2)} (${mem(host, 'rssKb')} / ${mem('chromium', 'rssKb')})`,
      `≤ ${targets.memory}`,
      verdict(rRss, targets.memory),
    ],
  );
}
startupRows('host', 'bare', '');
// The host's GPU path (TAVIMEK_RENDERING=gpu), against the bare window on GL,
// when BENCH_EXPLORE=1 measured them.
if (s['bare-gl']) startupRows('host-gpu', 'bare-gl', ' (GPU path)');

// -------------------------------------------------- interaction latency
// The page's own measures (web/src/latency-marks.ts) after real input, one
// keystroke or click at a time: latency-webkit.json (the host's window,
// web/journeys/latency.bench.ts) and latency-chromium.json
// (web/bench/latency.bench.mjs). The targets are the window's; Chromium's
// verdict is there to compare.
const latency = {
  webkit: readJson('latency-webkit.json'),
  chromium: readJson('latency-chromium.json'),
};
const latencyTargets = { keyMedianMs: 16, keyP95Ms: 33, switchMedianMs: 16 };
const below = (value, limit) =>
  value === null || value === undefined ? 'n/a' : value < limit ? 'PASS' : 'MISS';
function latencyVerdict(phase, medianLimit, p95Limit) {
  if (!phase) return 'n/a';
  const verdicts = [below(phase.medianMs, medianLimit)];
  if (p95Limit !== undefined) verdicts.push(below(phase.p95Ms, p95Limit));
  if (verdicts.includes('n/a')) return 'n/a';
  return verdicts.every((v) => v === 'PASS') ? 'PASS' : 'MISS';
}
function latencyRow(title, key, medianLimit, p95Limit) {
  const webkit = latency.webkit?.[key];
  const chromium = latency.chromium?.[key];
  const pair = (field) => `${fmt(webkit?.[field], 1)} / ${fmt(chromium?.[field], 1)} ms`;
  rows.push([
    `${title}, WebKit window / Chromium`,
    p95Limit === undefined
      ? `${pair('medianMs')} (p95 ${pair('p95Ms')})`
      : `${pair('medianMs')}; p95 ${pair('p95Ms')}`,
    p95Limit === undefined ? `< ${medianLimit} ms` : `< ${medianLimit} ms, p95 < ${p95Limit} ms`,
    `${latencyVerdict(webkit, medianLimit, p95Limit)} (Chromium ${latencyVerdict(chromium, medianLimit, p95Limit)})`,
  ]);
}
latencyRow(
  'Keystroke → painted, chat composer',
  'composer',
  latencyTargets.keyMedianMs,
  latencyTargets.keyP95Ms,
);
latencyRow(
  'Keystroke → painted, Lienzo search',
  'lienzo',
  latencyTargets.keyMedianMs,
  latencyTargets.keyP95Ms,
);
latencyRow(
  'Module switch → painted (heaviest: Workspace)',
  'switchHeaviest',
  latencyTargets.switchMedianMs,
);

const latencyHeader = ['engine', 'interaction', 'n', 'median ms', 'p95 ms', 'max ms'];
const latencyRows = [];
for (const result of [latency.webkit, latency.chromium]) {
  if (!result) continue;
  for (const [label, phase] of [
    ['chat composer keystroke', result.composer],
    ['Lienzo search keystroke', result.lienzo],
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
console.log('\nStart-up and memory\n');
console.log(textTable(contenderHeader, contenderRows));
console.log(`\nMarkdown: ${join(dir, 'results.md')}`);

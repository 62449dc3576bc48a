// The performance budget: the targets `make bench` reports, and the rows of
// its table with each figure judged PASS, MISS or NOT MEASURED. Pure: the
// readers in scripts/bench-report.mjs hand in what they parsed (null for a
// part that left nothing), so that a figure missing from any part is shown
// as not measured, never as a pass.

/** The targets, in the units the rows use. */
export const TARGETS = {
  keyMedianMs: 16, // keystroke → painted, WebKit window, median (strictly below)
  keyP95Ms: 33, // the same, 95th percentile (strictly below)
  switchMedianMs: 16, // module switch → painted, heaviest screen (strictly below)
  inputScreen: 1.5, // input → on screen from outside the window, app / Chromium --app (goal 1.0)
  sampleDayMs: 5, // sample day built and validated, first call (strictly below)
  emptyPage: 1.25, // cold start, host with the app / host with an empty page
  bare: 1.05, // cold start, host / bare WebKitGTK window
  chromium: 1.0, // cold start, host / Chromium --app
  assetsKb: 62, // compressed assets in the executable
  memory: 0.55, // resident memory after first paint, host / Chromium
  updateGrowthMb: 16, // peak memory of a 50 MB update above the memory before it
  verification: 0.9, // update verification throughput / BLAKE2b-512 alone (at least)
  serve: 1.05, // serving an asset / decoding its Brotli bytes alone
};

export const PASS = 'PASS';
export const MISS = 'MISS';
export const NOT_MEASURED = 'NOT MEASURED';

const known = (value) => typeof value === 'number' && Number.isFinite(value);
const judge = (value, passes) => (!known(value) ? NOT_MEASURED : passes(value) ? PASS : MISS);
const below = (value, limit) => judge(value, (v) => v < limit);
const atMost = (value, limit) => judge(value, (v) => v <= limit);
const atLeast = (value, limit) => judge(value, (v) => v >= limit);

export const fmt = (value, digits = 0) => (known(value) ? value.toFixed(digits) : 'n/a');
/** A figure with its unit, or "n/a" alone. */
const withUnit = (value, digits, unit) =>
  known(value) ? `${value.toFixed(digits)} ${unit}` : 'n/a';
const ms = (value, digits = 1) => withUnit(value, digits, 'ms');
export const ratio = (a, b) => (known(a) && known(b) && b !== 0 ? a / b : null);
export const mb = (kb) => (known(kb) ? kb / 1024 : null);
export function median(values) {
  const sorted = values.filter(known).sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// ------------------------------------------------------------ parsers

/** embed_assets' summary line: "6 files, 301646 bytes -> 79633 bytes Brotli ...". */
export function parseAssetSummary(text) {
  const match = /(\d+) files, (\d+) bytes -> (\d+) bytes Brotli/.exec(text ?? '');
  if (!match) return null;
  const [, files, rawBytes, storedBytes] = match.map(Number);
  return { files, rawBytes, storedBytes };
}

/** updater_memory's line "rss_before_kib=… peak_rss_kib=… …" (the last one, if several). */
export function parseUpdaterMemory(text) {
  const lines = (text ?? '').split('\n').filter((line) => /\brss_before_kib=/.test(line));
  const line = lines.at(-1);
  if (!line) return null;
  const field = (name) => {
    const match = new RegExp(`\\b${name}=(\\d+)`).exec(line);
    return match ? Number(match[1]) : null;
  };
  const beforeKb = field('rss_before_kib');
  const peakKb = field('peak_rss_kib');
  return known(beforeKb) && known(peakKb) ? { beforeKb, peakKb } : null;
}

/**
 * Median throughputs (bytes per second) from updater_bench's Google Benchmark
 * JSON: its median aggregates, or the median of its iterations when it was
 * run without repetitions.
 */
export function updaterThroughputs(report) {
  const samples = {};
  const medians = {};
  for (const b of report?.benchmarks ?? []) {
    if (b.error_occurred || !known(b.bytes_per_second)) continue;
    const name = String(b.run_name ?? b.name).replace(/\/.*$/, '');
    if (b.run_type === 'aggregate' && b.aggregate_name === 'median')
      medians[name] = b.bytes_per_second;
    if (b.run_type === 'iteration') (samples[name] ??= []).push(b.bytes_per_second);
  }
  const of = (name) => medians[name] ?? median(samples[name] ?? []);
  const result = {
    blake2b: of('BM_Blake2b512'),
    verify: of('BM_Verify'),
    verifyStreamed: of('BM_VerifyStreamed'),
  };
  return Object.values(result).some(known) ? result : null;
}

/** Median microseconds per benchmark over Google Benchmark JSON reports (one per process). */
export function microMedians(reports) {
  const samples = {};
  const labels = {};
  for (const report of reports) {
    for (const b of report?.benchmarks ?? []) {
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

// ------------------------------------------------------------ rows

const row = (measure, value, target, result) => ({ measure, value, target, result });

function latencyRows(latency) {
  const webkit = latency?.webkit ?? null;
  const chromium = latency?.chromium ?? null;
  const rows = [];
  for (const [title, key] of [
    ['chat composer', 'composer'],
    ['Lienzo search', 'canvas'],
  ]) {
    const w = webkit?.[key];
    const c = chromium?.[key];
    rows.push(
      row(
        `Keystroke → painted, ${title}, WebKit window, median`,
        `${ms(w?.medianMs)} (Chromium ${ms(c?.medianMs)})`,
        `< ${TARGETS.keyMedianMs} ms`,
        below(w?.medianMs, TARGETS.keyMedianMs),
      ),
      row(
        `Keystroke → painted, ${title}, WebKit window, p95`,
        `${ms(w?.p95Ms)} (Chromium ${ms(c?.p95Ms)})`,
        `< ${TARGETS.keyP95Ms} ms`,
        below(w?.p95Ms, TARGETS.keyP95Ms),
      ),
    );
  }
  for (const [engine, result] of [
    ['WebKit window', webkit],
    ['Chromium', chromium],
  ]) {
    const heaviest = result?.switchHeaviest;
    const others = result?.switchOthers;
    const module = heaviest?.module ? heaviest.module.replace(/ \(.*\)$/, '') : 'Workspace';
    rows.push(
      row(
        `Module switch → painted, heaviest screen (${module}), ${engine}`,
        `${ms(heaviest?.medianMs)} (p95 ${ms(heaviest?.p95Ms)}; ` +
          `other modules ${ms(others?.medianMs)}, p95 ${ms(others?.p95Ms)})`,
        `< ${TARGETS.switchMedianMs} ms`,
        below(heaviest?.medianMs, TARGETS.switchMedianMs),
      ),
    );
  }
  return rows;
}

// Input → on screen, from outside the window (scripts/bench-input.mjs): the
// app's median against Chromium's on the same page and display, with the
// bare window's floor and how much of the window each input damaged.
const INPUT_KINDS = [
  ['key', 'keystroke in the chat composer'],
  ['click', 'click on a sidebar module → content'],
  ['hover', 'hover on a sidebar entry'],
];

function inputScreenRows(inputScreen) {
  const summary = inputScreen?.summary ?? null;
  const phaseOf = (name, kind) => summary?.[name]?.[kind] ?? null;
  const whole = (name, kind) => {
    const phase = phaseOf(name, kind);
    return known(phase?.wholeWindow) ? `${phase.wholeWindow}/${phase.n}` : 'n/a';
  };
  const never = (name, kind) => {
    const count = phaseOf(name, kind)?.never;
    return known(count) && count > 0 ? `, ${count} never shown` : '';
  };
  const figure = (name, kind, title) => {
    const phase = phaseOf(name, kind);
    return `${title} ${ms(phase?.medianMs, 0)}, p90 ${ms(phase?.p90Ms, 0)}${never(name, kind)}`;
  };
  // A no-op input (Shift, the pointer moved by nothing) that changed pixels
  // means the measure saw something other than the input's effect.
  const noops = ['app', 'chromium', 'bare']
    .filter((name) => (summary?.[name]?.noop?.changed ?? 0) > 0)
    .map((name) => `${name} ${summary[name].noop.changed}/${summary[name].noop.n}`);
  const noopNote = noops.length ? `; no-op inputs that changed pixels: ${noops.join(', ')}` : '';
  return INPUT_KINDS.map(([kind, title]) => {
    const r = ratio(phaseOf('app', kind)?.medianMs, phaseOf('chromium', kind)?.medianMs);
    const floor = phaseOf('bare', kind);
    return row(
      `Input → on screen, ${title}, app / Chromium --app`,
      `${fmt(r, 2)} (${figure('app', kind, 'app')} / ${figure('chromium', kind, 'Chromium')}` +
        (floor ? `; bare window ${ms(floor.medianMs, 0)}` : '') +
        `; whole window damaged: app ${whole('app', kind)}, Chromium ${whole('chromium', kind)}` +
        `${noopNote})`,
      `≤ ${TARGETS.inputScreen.toFixed(2)} (goal 1.00)`,
      atMost(r, TARGETS.inputScreen),
    );
  });
}

function sampleDayRow(sampleDay) {
  const first = sampleDay?.firstCall;
  return row(
    'Sample day built and validated, first call (Chromium)',
    known(first?.medianMs)
      ? `${ms(first.medianMs, 2)} (p90 ${ms(first.p90Ms, 2)}, ${fmt(first.runs)} loads)`
      : 'n/a',
    `< ${TARGETS.sampleDayMs} ms`,
    below(first?.medianMs, TARGETS.sampleDayMs),
  );
}

function startupRows(summary, host, references, suffix) {
  const get = (name, key) => summary?.[name]?.[key] ?? null;
  const paint = (name) => ms(get(name, 'paintMs'), 0);
  const paintRow = (title, other, limit) => {
    const r = ratio(get(host, 'paintMs'), get(other, 'paintMs'));
    return row(
      `Cold start → first paint, ${title}${suffix}`,
      `${fmt(r, 2)} (${paint(host)} / ${paint(other)})`,
      `≤ ${limit.toFixed(2)}`,
      atMost(r, limit),
    );
  };
  const rows = [];
  if (references.empty) {
    rows.push(
      paintRow('host with the app / host with an empty page', references.empty, TARGETS.emptyPage),
    );
  }
  rows.push(
    paintRow('host / bare WebKitGTK window, same page', references.bare, TARGETS.bare),
    paintRow('host / Chromium --app, same page', 'chromium', TARGETS.chromium),
  );
  return rows;
}

function memoryRows(summary, host, suffix) {
  const get = (name, key) => summary?.[name]?.[key] ?? null;
  const mem = (name, key) => withUnit(mb(get(name, key)), 0, 'MB');
  const unique = ratio(get(host, 'uniqueKb'), get('chromium', 'uniqueKb'));
  const pss = ratio(get(host, 'pssKb'), get('chromium', 'pssKb'));
  const rss = ratio(get(host, 'rssKb'), get('chromium', 'rssKb'));
  return {
    resident: row(
      `Resident memory after first paint, each page once, host / Chromium${suffix}`,
      `${fmt(unique, 2)} (${mem(host, 'uniqueKb')} / ${mem('chromium', 'uniqueKb')}; PSS ${fmt(pss, 2)})`,
      `≤ ${TARGETS.memory}`,
      atMost(unique, TARGETS.memory),
    ),
    rssSum: row(
      `Memory after first paint, RSS summed per process, host / Chromium${suffix}`,
      `${fmt(rss, 2)} (${mem(host, 'rssKb')} / ${mem('chromium', 'rssKb')})`,
      `≤ ${TARGETS.memory}`,
      atMost(rss, TARGETS.memory),
    ),
  };
}

function assetRow(assets) {
  const kb = assets ? assets.storedBytes / 1024 : null;
  return row(
    'Compressed assets in the executable',
    assets
      ? `${fmt(kb, 1)} KB (${assets.files} files, ${fmt(assets.rawBytes / 1024, 1)} KB served)`
      : 'n/a',
    `≤ ${TARGETS.assetsKb} KB`,
    atMost(kb, TARGETS.assetsKb),
  );
}

function updateMemoryRow(memory) {
  const growthMb = memory ? (memory.peakKb - memory.beforeKb) / 1024 : null;
  return row(
    'Peak resident memory while downloading and installing a 50 MB update',
    memory
      ? `${fmt(mb(memory.peakKb), 1)} MB = ${fmt(mb(memory.beforeKb), 1)} MB before + ${fmt(growthMb, 1)} MB`
      : 'n/a',
    `≤ before + ${TARGETS.updateGrowthMb} MB`,
    atMost(growthMb, TARGETS.updateGrowthMb),
  );
}

function verificationRow(throughputs) {
  // The updater checks a download in pieces while it arrives (streamed); an
  // archive already on disk is checked in one piece. Both must keep up.
  const streamed = ratio(throughputs?.verifyStreamed, throughputs?.blake2b);
  const whole = ratio(throughputs?.verify, throughputs?.blake2b);
  const worst = known(streamed) && known(whole) ? Math.min(streamed, whole) : null;
  const mbs = (bps) => withUnit(known(bps) ? bps / 1e6 : null, 0, 'MB/s');
  return row(
    'Update verification / BLAKE2b-512 alone (throughput)',
    throughputs
      ? `${fmt(streamed, 2)} streamed, ${fmt(whole, 2)} in one piece ` +
          `(${mbs(throughputs.verifyStreamed)}, ${mbs(throughputs.verify)} / ${mbs(throughputs.blake2b)})`
      : 'n/a',
    `≥ ${TARGETS.verification}`,
    atLeast(worst, TARGETS.verification),
  );
}

function serveRows(micro) {
  const rows = [];
  for (const [table, title] of [
    ['page', 'the page’s main script'],
    ['synthetic400k', 'a synthetic 400 KB script'],
  ]) {
    const serve = micro?.[`serve/${table}`];
    const decompress = micro?.[`decompress/${table}`];
    const r = ratio(serve?.us, decompress?.us);
    const bytes = /(\d+) -> (\d+) bytes/.exec(serve?.label ?? '');
    const size = bytes ? ` (${(Number(bytes[2]) / 1024).toFixed(1)} KB)` : '';
    rows.push(
      row(
        `Serve / decompress, ${title}${size}`,
        `${fmt(r, 2)} (${withUnit(serve?.us, 1, 'µs')} / ${withUnit(decompress?.us, 1, 'µs')})`,
        `≤ ${TARGETS.serve}`,
        atMost(r, TARGETS.serve),
      ),
    );
  }
  return rows;
}

/**
 * Every row of the budget table, in the order the README shows them: the
 * targets of the performance table first, then the other measures.
 *
 * inputs: { latency: {webkit, chromium}, inputScreen (bench-input.mjs output),
 * sampleDay, startup (bench-startup.mjs output), assets, micro, updaterMemory,
 * updaterThroughputs }, each null or missing when its part left nothing.
 */
export function budgetRows(inputs) {
  const summary = inputs.startup?.summary ?? null;
  const memory = memoryRows(summary, 'host', '');
  const rows = [
    ...latencyRows(inputs.latency),
    ...inputScreenRows(inputs.inputScreen),
    sampleDayRow(inputs.sampleDay),
    ...startupRows(summary, 'host', { empty: 'host-empty', bare: 'bare' }, ''),
    assetRow(inputs.assets),
    memory.resident,
    updateMemoryRow(inputs.updaterMemory),
    verificationRow(inputs.updaterThroughputs),
    memory.rssSum,
    ...serveRows(inputs.micro),
  ];
  // The host's GPU path (TAVIMEK_RENDERING=gpu) against the bare window on
  // GL, when BENCH_EXPLORE=1 measured them: context, not budget.
  if (summary?.['host-gpu'] && summary?.['bare-gl']) {
    const gpu = memoryRows(summary, 'host-gpu', ' (GPU path)');
    rows.push(...startupRows(summary, 'host-gpu', { bare: 'bare-gl' }, ' (GPU path)'));
    rows.push(gpu.resident, gpu.rssSum);
  }
  return rows;
}

/** The measures of the rows that have no figure. */
export const unmeasured = (rows) =>
  rows.filter((r) => r.result === NOT_MEASURED).map((r) => r.measure);

// What the two interaction-latency benchmarks share, so that the WebKit
// window (journeys/latency.bench.ts) and Chromium (bench/latency.bench.mjs)
// get the same input and are read the same way: the keys typed, the module
// switches, the page's own measures (src/latency-marks.ts) and the summary.
//
// Each action waits for the measure it caused before the next one starts, so
// every figure is one isolated keystroke or click: the time from its input
// event to the end of the next frame painted after the render it caused.
// Input comes at a person's pace: keys no closer than a fast typist's, clicks
// no closer than a person moving between modules. Sent back to back as soon
// as the page's frame ends, a key would also wait for the window to put the
// previous frame on screen, which in the WebKit window on the processor takes
// ~65 ms of its own (the window's drawing, not the page's): that measures how
// fast keys can be fed, not what a typist waits for.

/** Keys 150 ms apart at the least: 80 words a minute. */
export const KEY_INTERVAL_MS = 150;
/** Module switches 500 ms apart at the least. */
export const CLICK_INTERVAL_MS = 500;

/** The window (and Chromium's viewport) of the app's default size. */
export const VIEWPORT = { width: 1440, height: 940 };

/** The composer of the chat's empty look and Lienzo's search box, by accessible name. */
export const COMPOSER_TEXTBOX = 'Cuéntale a Tavimek lo que quieres lograr';
export const CANVAS_SEARCHBOX = 'Buscar o cargar fuente en el lienzo';

/** 40 keystrokes in the chat composer. */
export const COMPOSER_TEXT = 'revisa la ruta de campo de hoy en QRO ya';

/** Typed and erased again in Lienzo's search: 40 keystrokes over result lists of every size. */
export const CANVAS_QUERY = 'ruta de campo Ostrel';

export const MEASURES = {
  composer: 'tavimek:latency:composer-key',
  canvas: 'tavimek:latency:canvas-key',
  switchPrefix: 'tavimek:latency:module-switch:',
};

/** The heaviest screen: Workspace on its "Mi plan del día" tab. */
export const HEAVIEST = { label: 'Workspace', key: 'workspace', tab: 'Mi plan del día' };

/**
 * 20 module switches after the warm-up round: into the Workspace and back
 * out of it to each other of the sidebar's `modules` ([label, key] pairs) in turn.
 */
export function switchPlan(modules, rounds = 10) {
  const others = modules.filter(([, key]) => key !== HEAVIEST.key);
  const plan = [];
  for (let round = 0; round < rounds; round += 1) {
    plan.push(others[round % others.length], [HEAVIEST.label, HEAVIEST.key]);
  }
  return plan;
}

/**
 * In the page (page.evaluate or WebDriver's executeScript): every measure of
 * `name` that started after `since`, as [startTime, duration] pairs.
 */
export function measuresSince({ name, since }) {
  return performance
    .getEntriesByName(name, 'measure')
    .filter((entry) => entry.startTime > since)
    .map((entry) => [entry.startTime, entry.duration]);
}

/** In the page: performance.now(). */
export function pageNow() {
  return performance.now();
}

/**
 * In the page: resolves with the start of the newest measure of `name` that
 * started after `since`, as soon as there is one. Nothing runs in the page
 * while it waits (an observer, no polling), so waiting does not slow down
 * the frame being measured.
 */
export function newMeasureAfter({ name, since }) {
  const newest = () => {
    const found = performance.getEntriesByName(name, 'measure');
    const last = found[found.length - 1];
    return last && last.startTime > since ? last.startTime : undefined;
  };
  return new Promise((resolve) => {
    const now = newest();
    if (now !== undefined) return resolve(now);
    const observer = new PerformanceObserver(() => {
      const start = newest();
      if (start === undefined) return;
      observer.disconnect();
      resolve(start);
    });
    observer.observe({ type: 'measure' });
  });
}

/**
 * Returns a function that waits until `interval` ms have passed since the
 * previous call that it let through (on the benchmark's own clock).
 */
export function pacer(interval, clock = () => performance.now(), sleep = defaultSleep) {
  let last = -Infinity;
  return async () => {
    const wait = last + interval - clock();
    if (wait > 0) await sleep(wait);
    last = clock();
  };
}

const defaultSleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Runs `act` once `pace` lets it and waits for the measure it causes;
 * returns that measure's start.
 */
async function actAndWait(user, name, since, act, pace) {
  await pace();
  await act();
  return user.newMeasureAfter(name, since);
}

/**
 * The whole plan over the sidebar's `modules` ([label, key] pairs, in order),
 * acted through `user` (one engine's real input and reads: see
 * latency-plan.d.mts); returns the durations per interaction.
 */
export async function runPlan(user, modules) {
  // Warm-up: every module once, leaving the Workspace on its heaviest tab.
  for (const [label] of [...modules.slice(1), modules[0]]) {
    await user.openModule(label);
    if (label === HEAVIEST.label) await user.clickTab(HEAVIEST.tab);
  }

  const keystrokes = async (name, keys) => {
    const phaseStart = await user.now();
    let since = phaseStart;
    const pace = pacer(KEY_INTERVAL_MS);
    for (const key of keys) since = await actAndWait(user, name, since, key, pace);
    return (await user.read(name, phaseStart)).map(([, duration]) => duration);
  };
  const typing = (text) => [...text].map((character) => () => user.type(character));

  await user.openModule('Chat Principal');
  await user.focus('textbox', COMPOSER_TEXTBOX);
  const composer = await keystrokes(MEASURES.composer, typing(COMPOSER_TEXT));

  await user.openModule('Lienzo');
  await user.focus('searchbox', CANVAS_SEARCHBOX);
  const canvas = await keystrokes(MEASURES.canvas, [
    ...typing(CANVAS_QUERY),
    ...[...CANVAS_QUERY].map(() => () => user.backspace()),
  ]);

  const switchStart = await user.now();
  let since = switchStart;
  const pace = pacer(CLICK_INTERVAL_MS);
  for (const [label, key] of switchPlan(modules)) {
    since = await actAndWait(
      user,
      MEASURES.switchPrefix + key,
      since,
      () => user.clickModule(label),
      pace,
    );
  }
  const heaviest = [];
  const others = [];
  for (const [, key] of modules) {
    const found = await user.read(MEASURES.switchPrefix + key, switchStart);
    (key === HEAVIEST.key ? heaviest : others).push(...found.map(([, duration]) => duration));
  }
  return { composer, canvas, heaviest, others };
}

/** What both benchmarks print and write (BENCH_LATENCY_OUT) from runPlan's durations. */
export function report(engine, description, durations, load) {
  return {
    engine,
    description,
    composer: summarize(durations.composer),
    canvas: summarize(durations.canvas),
    switchHeaviest: {
      module: `${HEAVIEST.label} (${HEAVIEST.tab})`,
      ...summarize(durations.heaviest),
    },
    switchOthers: summarize(durations.others),
    loadAverage: load,
  };
}

export const median = (values) => {
  if (values.length === 0) return null;
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

/** Nearest-rank quantile. */
export const quantile = (values, q) => {
  if (values.length === 0) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1))];
};

/** Median, p95 and maximum of durations in ms, with the samples themselves. */
export function summarize(durations) {
  return {
    n: durations.length,
    medianMs: median(durations),
    p95Ms: quantile(durations, 0.95),
    maxMs: durations.length ? Math.max(...durations) : null,
    samplesMs: durations.map((value) => Math.round(value * 100) / 100),
  };
}

/** The printed table of a report. */
export function formatReport(title, result) {
  const ms = (value) => (value === null ? 'n/a' : `${value.toFixed(1)} ms`);
  const rows = [
    ['Keystroke → painted, chat composer', result.composer],
    ['Keystroke → painted, Lienzo search', result.canvas],
    [`Module switch → painted, into ${result.switchHeaviest.module}`, result.switchHeaviest],
    ['Module switch → painted, into the other modules', result.switchOthers],
  ];
  const lines = [title, '', '| interaction | n | median | p95 | max |', '|---|---|---|---|---|'];
  for (const [label, phase] of rows) {
    lines.push(
      `| ${label} | ${phase.n} | ${ms(phase.medianMs)} | ${ms(phase.p95Ms)} | ${ms(phase.maxMs)} |`,
    );
  }
  const load = result.loadAverage;
  lines.push(
    '',
    `Load average (1 min) ${load.before.toFixed(2)} before and ${load.after.toFixed(2)} after, on ${load.cores} cores.`,
  );
  return `${lines.join('\n')}\n`;
}

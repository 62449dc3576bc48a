// The input-to-screen bench's pure part: which inputs are sent, in which
// order, as commands of host/bench/input_to_screen, and how the answers are
// summed up. scripts/bench-input.mjs does the processes and the display.
import { median, quantile, switchPlan } from '../../web/bench/latency-plan.mjs';

/** A window is "wholly damaged" by an input when at least this share of it was. */
export const WHOLE_WINDOW_SHARE = 0.95;

/**
 * The X keysym that types `character` without a modifier (lowercase letters,
 * digits, space), or null: the plan's text is typed with bare keys only, so
 * that no Shift press sits between two measured keys.
 */
export function keysymFor(character) {
  if (/^[a-z0-9]$/.test(character)) return character;
  if (character === ' ') return 'space';
  return null;
}

const center = (box) => [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
const regionOf = (box) =>
  [box.x, box.y, box.width, box.height].map((value) => Math.round(value)).join(' ');

/**
 * The commands for one contender, in order, each {phase, command}: "setup"
 * ones bring the page where the measures start (sent, not measured),
 * "noop" ones must change nothing, then "key", "click" and "hover".
 *
 * layout: positions in window coordinates, {entries: {label: box},
 * composer: box, main: box} for the app's page, or {field: box} for a page
 * with one text field (keystrokes only). counts: {keys, clicks, hovers,
 * noops}. modules: the sidebar's [label, key] pairs.
 */
export function inputPlan(layout, { keys, clicks, hovers, noops }, text, modules = []) {
  const plan = [];
  const send = (phase, command) => plan.push({ phase, command });
  const at = (box) => center(box).join(' ');

  const typed = [...text.toLowerCase()].map(keysymFor).filter((sym) => sym !== null);
  if (typed.length === 0) throw new Error('the text has no key to type');
  const typing = (phase) => {
    for (let i = 0; i < keys; i += 1) send(phase, `measure key ${typed[i % typed.length]}`);
  };
  // The no-op inputs come first, right after the setup's clicks. A page
  // still finishing what those started (a screen, the focus) can pause for
  // longer than the quiet period under load and look settled: one more
  // quiet period keeps that out of the no-op check.
  const noOps = () => {
    send('setup', 'settle');
    for (let i = 0; i < noops; i += 1) send('noop', i % 2 ? 'measure still' : 'measure shift');
  };

  if (layout.field) {
    send('setup', `send click ${at(layout.field)}`);
    noOps();
    typing('key');
    return plan;
  }

  const entry = (label) => {
    const box = layout.entries?.[label];
    if (!box) throw new Error(`no sidebar entry "${label}" in the layout`);
    return box;
  };
  send('setup', `send click ${at(entry('Chat Principal'))}`);
  send('setup', `send click ${at(layout.composer)}`);
  noOps();
  typing('key');

  // Each click changes the content: into the Workspace and out of it to each
  // other module in turn. The pointer gets to the entry first, unmeasured,
  // so that the measure is the click's and not the hover's; only a change in
  // the content area counts.
  const switches = switchPlan(modules, Math.ceil(clicks / 2)).slice(0, clicks);
  for (const [label] of switches) {
    send('setup', `send move ${at(entry(label))}`);
    send('click', `measure click ${at(entry(label))} in ${regionOf(layout.main)}`);
  }

  // Hovers go from one sidebar entry to the next, never onto the current
  // screen's entry: each leaves one entry and enters another.
  const current = switches.at(-1)?.[0];
  const hoverable = modules.map(([label]) => label).filter((label) => label !== current);
  for (let i = 0; i < hovers; i += 1) {
    send('hover', `measure move ${at(entry(hoverable[i % hoverable.length]))}`);
  }
  return plan;
}

// The same statistics as the page's latency bench, so the two tables agree.
export { median, quantile };

/**
 * One phase's answers ({ms: number|null, damagedPx}) summed up: median and
 * p90 of the inputs whose change showed, how many never showed within the
 * limit, and the damaged area (median, and how many inputs damaged the
 * whole window). A phase where most inputs never showed has no median: a
 * figure taken from the few that did would flatter it.
 */
export function summarizePhase(answers, windowPx) {
  const shown = answers.map((a) => a.ms).filter((ms) => typeof ms === 'number');
  const never = answers.length - shown.length;
  const damaged = answers.map((a) => a.damagedPx).filter((px) => typeof px === 'number');
  const majorityShown = shown.length > 0 && shown.length * 2 >= answers.length;
  return {
    n: answers.length,
    never,
    medianMs: majorityShown ? median(shown) : null,
    p90Ms: majorityShown ? quantile(shown, 0.9) : null,
    maxMs: shown.length ? Math.max(...shown) : null,
    damagedPxMedian: median(damaged),
    wholeWindow:
      windowPx > 0 ? damaged.filter((px) => px >= WHOLE_WINDOW_SHARE * windowPx).length : null,
    samplesMs: answers.map((a) => a.ms),
  };
}

/** The no-op inputs whose pixels changed (each one a fault of the measure or of the window). */
export const noopChanges = (answers) => answers.filter((a) => typeof a.ms === 'number').length;

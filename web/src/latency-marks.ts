// Interaction latency in the browser's own performance timeline: from the
// user's input (a click, a keystroke) to the next frame painted after the
// render it caused, as a User Timing measure `tavimek:latency:<name>`. Anything can
// read them (benchmarks over WebDriver or Playwright, a profiler); nothing in
// the page does. It lives beside script-start.ts, below every layer, so the
// chat, the overlays and the frame can all mark their own input.
//
// The render a handler causes runs before the next animation frame; a task
// queued from that frame's callback runs once the frame has been painted, so
// its time is the end. Only the newest measures of a name are kept.

const PREFIX = 'tavimek:latency:';

/** Measures of one name kept at least; trimmed back to this in batches. */
export const KEPT_MEASURES = 200;
const TRIM_SLACK = 50;

const counts = new Map<string, number>();

// A keydown is stamped with the time the platform delivered the key, an
// input event with the time it is dispatched, once the page's process got
// round to that key; in the WebKit window under load the two were up to
// 200 ms apart, and the user waited from the first. The keydown and the
// input event it causes are dispatched in one task, so a keydown seen in
// the current task is the keystroke behind an input event; one that caused
// no input (an arrow, Shift) is forgotten when its task ends.
let keyDownInThisTask = 0;
if (typeof window !== 'undefined') {
  window.addEventListener(
    'keydown',
    (event) => {
      if (keyDownInThisTask === 0) setTimeout(() => (keyDownInThisTask = 0), 0);
      keyDownInThisTask = event.timeStamp;
    },
    { capture: true, passive: true },
  );
}

/**
 * Measures `tavimek:latency:<name>` from `event` (its time stamp, on the
 * clock of performance.now()) to the end of the next painted frame. For an
 * input event typed on the keyboard the start is the keystroke itself.
 */
export function markNextPaint(name: string, event: Event): void {
  const now = performance.now();
  // An engine whose event times are on another clock would give a start in
  // the future or before the page began; the handler's own time is then the
  // closest honest start.
  const stamp = (event.type === 'input' && keyDownInThisTask) || event.timeStamp;
  const start = stamp > 0 && stamp <= now ? stamp : now;
  const measureName = PREFIX + name;
  requestAnimationFrame(() => {
    setTimeout(() => {
      performance.measure(measureName, { start, end: performance.now() });
      keepNewest(measureName);
    }, 0);
  });
}

// The timeline has no way to drop single entries: past the slack, every
// measure of the name is cleared and the newest KEPT_MEASURES are recorded
// again with their own start and end.
function keepNewest(measureName: string): void {
  const count = (counts.get(measureName) ?? 0) + 1;
  if (count < KEPT_MEASURES + TRIM_SLACK) {
    counts.set(measureName, count);
    return;
  }
  const newest = performance.getEntriesByName(measureName, 'measure').slice(-KEPT_MEASURES);
  performance.clearMeasures(measureName);
  for (const entry of newest) {
    performance.measure(measureName, {
      start: entry.startTime,
      end: entry.startTime + entry.duration,
    });
  }
  counts.set(measureName, newest.length);
}

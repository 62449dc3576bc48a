import { afterEach, describe, expect, it, vi } from 'vitest';
import { KEPT_MEASURES, markNextPaint } from './latency-marks';

/** A keystroke's keydown, stamped at `timeStamp`, as the window sees it. */
function keyDownAt(timeStamp: number): void {
  const event = new KeyboardEvent('keydown', { key: 'a', bubbles: true });
  Object.defineProperty(event, 'timeStamp', { value: timeStamp });
  document.body.dispatchEvent(event);
}

/** An input event stamped at `timeStamp` on the clock of performance.now(). */
function inputAt(timeStamp: number): Event {
  const event = new Event('input');
  Object.defineProperty(event, 'timeStamp', { value: timeStamp });
  return event;
}

const measures = (name: string) => performance.getEntriesByName(name, 'measure');

afterEach(() => performance.clearMeasures());

describe('markNextPaint', () => {
  it('measures from the event to after the next frame, under its own name', async () => {
    const stamp = performance.now();
    markNextPaint('composer-key', inputAt(stamp));
    // Nothing before the frame: the render it waits for has not been painted.
    expect(measures('tavimek:latency:composer-key')).toHaveLength(0);

    await vi.waitFor(() => expect(measures('tavimek:latency:composer-key')).toHaveLength(1));
    const [entry] = measures('tavimek:latency:composer-key');
    expect(entry!.startTime).toBe(stamp);
    expect(entry!.duration).toBeGreaterThanOrEqual(0);
    expect(measures('tavimek:latency:canvas-key')).toHaveLength(0);
  });

  it.each([
    ['in the future', () => performance.now() + 60_000],
    ['before the page began', () => -1],
    ['missing', () => 0],
  ])('starts at the handler when the time stamp is %s', async (_, stampOf) => {
    const before = performance.now();
    markNextPaint('module-switch', inputAt(stampOf()));
    await vi.waitFor(() => expect(measures('tavimek:latency:module-switch')).toHaveLength(1));
    const [entry] = measures('tavimek:latency:module-switch');
    expect(entry!.startTime).toBeGreaterThanOrEqual(before);
    expect(entry!.startTime).toBeLessThanOrEqual(performance.now());
  });

  it('starts a typed input event at its keystroke, and no other input at an old one', async () => {
    const pressed = performance.now();
    const typed = pressed + 0.5;
    keyDownAt(pressed);
    markNextPaint('typed', inputAt(typed));
    await vi.waitFor(() => expect(measures('tavimek:latency:typed')).toHaveLength(1));
    expect(measures('tavimek:latency:typed')[0]!.startTime).toBe(pressed);

    // A key that typed nothing (an arrow) is forgotten once its task is over:
    // a later paste starts at its own input event.
    keyDownAt(performance.now());
    await new Promise((resolve) => setTimeout(resolve, 0));
    const pasted = performance.now();
    markNextPaint('pasted', inputAt(pasted));
    await vi.waitFor(() => expect(measures('tavimek:latency:pasted')).toHaveLength(1));
    expect(measures('tavimek:latency:pasted')[0]!.startTime).toBe(pasted);
  });

  it('keeps only the newest measures of a name', async () => {
    const total = KEPT_MEASURES + 60;
    for (let stamp = 1; stamp <= total; stamp += 1) markNextPaint('bounded', inputAt(stamp));
    await vi.waitFor(() =>
      expect(measures('tavimek:latency:bounded').at(-1)?.startTime).toBe(total),
    );
    const starts = measures('tavimek:latency:bounded').map((entry) => entry.startTime);
    expect(starts.length).toBeGreaterThanOrEqual(KEPT_MEASURES);
    expect(starts.length).toBeLessThan(KEPT_MEASURES + 60);
    // The newest ones, each once and in order.
    const oldestKept = total - starts.length + 1;
    expect(starts).toEqual(Array.from({ length: starts.length }, (_, i) => oldestKept + i));
  });
});

// @vitest-environment node
// The latency benchmarks feed input at a person's pace: the pacer holds an
// action back only for what is left of the interval since the previous one,
// never after an action that took longer than the interval itself.
import { describe, expect, it } from 'vitest';
import { pacer } from '../bench/latency-plan.mjs';

describe('pacer', () => {
  it.each([
    // [times the actions are asked for (ms after start, with no time spent in the action), waits]
    { asked: [0, 0], waits: [150] },
    { asked: [0, 100], waits: [50] },
    { asked: [0, 150], waits: [] },
    { asked: [0, 400, 420], waits: [130] },
  ])('asked at $asked waits $waits', async ({ asked, waits }) => {
    let now = 0;
    const slept: number[] = [];
    const pace = pacer(
      150,
      () => now,
      async (ms) => {
        slept.push(ms);
        now += ms;
      },
    );
    for (const at of asked) {
      now = Math.max(now, at);
      await pace();
    }
    expect(slept).toEqual(waits);
  });
});

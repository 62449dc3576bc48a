// Checks run in order where the first failure is the answer: the form's
// fields are checked one after another and the screen names the first one
// missing, as a caller returning early on each failure would.
import type { Outcome } from './outcome';
import { success } from './outcome';

type Values<T extends Record<string, Outcome<unknown>>> = {
  [K in keyof T]: T[K] extends Outcome<infer V> ? V : never;
};

/** The values of `parts` by name, or the first failure among them in their written order. */
export function allOf<T extends Record<string, Outcome<unknown>>>(parts: T): Outcome<Values<T>> {
  const values: Record<string, unknown> = {};
  for (const [name, part] of Object.entries(parts)) {
    if (!part.ok) return part;
    values[name] = part.value;
  }
  return success(values as Values<T>);
}

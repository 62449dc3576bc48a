// The sample day as the page ships it: what buildSampleDay() makes, written
// at build time into sample-day.json and read back on the page's first call.
//
// Every record in it is a constant of the build, so it is built and checked
// against its contract where that can be proven once for all: the unit suite
// fails when the file is not exactly what the builders make (they validate
// each record as they make it) or when a record in the file breaks its
// contract (sample-day.test.ts, shipped-day.test.ts), and the build stops
// on a record that breaks its contract (tooling/sample-day-check.ts), so the
// file the page ships has always been checked. Rewrite it with
// `npx vitest run src/sample-day/shipped-day.test.ts -u`.
//
// On a fresh page, building and validating the day costs tens of
// milliseconds of cold script before the first screen; reading this text is
// one JSON.parse. What is left to fail at start (an unreadable or incomplete
// file) still throws, and the page shows its start-up error card.
//
// JSON holds trees, not shared objects: the one lookup that shares the
// objects of a list (the families by key) is left out of the file and made
// again from that list when it is read, so that both name the same objects,
// as when the builders made them.
import { familiesByKey } from './field-families';
import shippedText from './sample-day.json?raw';
import type { SampleDayData } from './sample-day';

type ShippedDay = Omit<SampleDayData, 'derived'> & {
  derived: Omit<SampleDayData['derived'], 'familyByKey'>;
};

/** What sample-day.json holds of `day`: all of it but what is made again on reading. */
export function shippedForm(day: SampleDayData): ShippedDay {
  const derived: Partial<SampleDayData['derived']> = { ...day.derived };
  delete derived.familyByKey;
  return { ...day, derived: derived as ShippedDay['derived'] };
}

const PARTS = ['records', 'derived', 'displayModel'] as const;

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * The sample day in `text` (by default the shipped one). Throws SyntaxError
 * for text that is not JSON and TypeError for JSON that lacks a part of the
 * day; never returns a partial day.
 */
export function parseSampleDay(text: string = shippedText): SampleDayData {
  const day: unknown = JSON.parse(text);
  const missing = PARTS.filter((part) => !isObject(isObject(day) ? day[part] : undefined));
  if (missing.length > 0) {
    throw new TypeError(`sample_day_incomplete:${missing.join(',')}`);
  }
  const shipped = day as ShippedDay;
  return {
    ...shipped,
    derived: { ...shipped.derived, familyByKey: familiesByKey(shipped.derived.families) },
  };
}

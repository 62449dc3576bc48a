import { resolve } from 'node:path';
import { format, resolveConfig } from 'prettier';
import { describe, expect, it } from 'vitest';
import { buildSampleDay } from './sample-day';
import { parseSampleDay, shippedForm } from './shipped-day';

// The suite runs from web/ (vitest.config.ts), whose .prettierrc formats it.
const shippedFile = resolve('src/sample-day/sample-day.json');

// Every object reached again along a second path, as [second path, first path].
function sharedObjects(root: unknown): [string, string][] {
  const firstSeen = new Map<object, string>();
  const shared: [string, string][] = [];
  const walk = (value: unknown, path: string) => {
    if (typeof value !== 'object' || value === null) return;
    const first = firstSeen.get(value);
    if (first !== undefined) {
      shared.push([path, first]);
      return;
    }
    firstSeen.set(value, path);
    for (const [key, child] of Object.entries(value)) walk(child, `${path}.${key}`);
  };
  walk(root, 'day');
  return shared;
}

// The page reads sample-day.json instead of building the day; these keep the
// file what the builders make, which validate every record as they make it
// (a record that breaks its contract throws here and fails the suite).
describe('the shipped sample day', () => {
  it('is the text the builders make (-u rewrites it)', async () => {
    const text = await format(JSON.stringify(shippedForm(buildSampleDay()), null, 2), {
      ...(await resolveConfig(shippedFile)),
      parser: 'json',
    });
    await expect(text).toMatchFileSnapshot(shippedFile);
  });

  it('reads back as exactly what the builders make, nothing lost on the way through JSON', () => {
    expect(parseSampleDay()).toStrictEqual(buildSampleDay());
  });

  it('shares the same objects between its parts as the built day does', () => {
    expect(sharedObjects(parseSampleDay())).toEqual(sharedObjects(buildSampleDay()));
  });
});

describe('parseSampleDay', () => {
  it.each([
    ['text cut short', '{"records": {', SyntaxError, /JSON/],
    ['not JSON at all', 'día de muestra', SyntaxError, /JSON/],
    ['an empty object', '{}', TypeError, 'sample_day_incomplete:records,derived,displayModel'],
    ['null', 'null', TypeError, 'sample_day_incomplete:records,derived,displayModel'],
    ['a list', '[]', TypeError, 'sample_day_incomplete:records,derived,displayModel'],
    [
      'no display model',
      '{"records": {}, "derived": {}, "displayModel": []}',
      TypeError,
      'sample_day_incomplete:displayModel',
    ],
  ] as const)('refuses %s', (_, text, kind, message) => {
    expect(() => parseSampleDay(text)).toThrow(kind);
    expect(() => parseSampleDay(text)).toThrow(message);
  });
});

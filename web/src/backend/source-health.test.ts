import { describe, expect, it } from 'vitest';
import type { SourceHealthState } from '../contracts';
import type { BackendMode } from './source-health';
import {
  findSourceHealth,
  isLiveAllowed,
  makeSourceHealth,
  parseSourceHealth,
  resolveMode,
  SOURCE_HEALTH_STATES,
} from './source-health';

describe('resolveMode', () => {
  // Effective mode by declared mode (rows) and health state (columns).
  const table: Record<BackendMode, Record<SourceHealthState, BackendMode>> = {
    // prettier-ignore
    live: { live: 'live', snapshot: 'snapshot', stale: 'snapshot', manual: 'fixture', pending: 'fixture', error: 'fixture', disconnected: 'fixture' },
    // prettier-ignore
    snapshot: { live: 'snapshot', snapshot: 'snapshot', stale: 'snapshot', manual: 'snapshot', pending: 'snapshot', error: 'snapshot', disconnected: 'snapshot' },
    // prettier-ignore
    fixture: { live: 'fixture', snapshot: 'snapshot', stale: 'snapshot', manual: 'fixture', pending: 'fixture', error: 'fixture', disconnected: 'fixture' },
  };
  const rows = (Object.keys(table) as BackendMode[]).flatMap((mode) =>
    SOURCE_HEALTH_STATES.map((state) => [mode, state, table[mode][state]] as const),
  );

  it.each(rows)('%s with %s health → %s', (mode, state, expected) => {
    expect(resolveMode(mode, { state })).toBe(expected);
    expect(isLiveAllowed(mode, { state })).toBe(mode === 'live' && state === 'live');
  });
});

describe('parseSourceHealth', () => {
  const base = { state: 'live', as_of: 'not-a-date' };
  it.each<[string, unknown, object | null]>([
    ['minimal record', base, { ...base, freshness_seconds: null, connection_id: null }],
    [
      'all members kept, extras dropped',
      { ...base, freshness_seconds: 12.5, connection_id: 'c1', extra: true },
      { ...base, freshness_seconds: 12.5, connection_id: 'c1' },
    ],
    [
      'non-finite or text freshness and non-text connection become null',
      { ...base, freshness_seconds: '5', connection_id: 7 },
      { ...base, freshness_seconds: null, connection_id: null },
    ],
    ['unknown state', { ...base, state: 'LIVE' }, null],
    ['as_of not a text', { ...base, as_of: 1 }, null],
    ['missing as_of', { state: 'live' }, null],
    ['null', null, null],
    ['a text', 'live', null],
    ['an array', [base], null],
  ])('%s', (_, candidate, expected) => {
    expect(parseSourceHealth(candidate)).toEqual(expected);
  });

  it('drops NaN and Infinity freshness', () => {
    expect(
      parseSourceHealth({ ...base, freshness_seconds: Infinity })?.freshness_seconds,
    ).toBeNull();
    expect(parseSourceHealth({ ...base, freshness_seconds: NaN })?.freshness_seconds).toBeNull();
  });
});

describe('findSourceHealth search order', () => {
  const h = (as_of: string, state = 'snapshot') => ({ source_health: { state, as_of } });
  const bad = { source_health: { state: 'bogus', as_of: 'x' } };
  it.each<[string, unknown, string | null]>([
    ['top wins over value', { ...h('top'), value: { ...h('value'), ...h('x') } }, 'top'],
    ['invalid top falls to value', { ...bad, value: h('value') }, 'value'],
    ['value wins over message', { value: { ...h('value'), message: h('message') } }, 'value'],
    ['message before trace', { value: { trace: h('trace'), message: h('message') } }, 'message'],
    [
      'trace before connector',
      { value: { connector: h('connector'), trace: h('trace') } },
      'trace',
    ],
    [
      'connector before session',
      { value: { session: h('session'), connector: h('connector') } },
      'connector',
    ],
    ['session last', { value: { message: bad, session: h('session') } }, 'session'],
    [
      'holders that are not objects are skipped',
      { value: { message: 'm', trace: h('trace') } },
      'trace',
    ],
    [
      'a value that is not an object hides the nested places',
      { value: 'v', message: h('m') },
      null,
    ],
    ['nothing valid', { ...bad, value: { message: bad } }, null],
    ['an array body', [h('a')], null],
    ['a text body', 'source_health', null],
    ['null body', null, null],
  ])('%s', (_, body, expected) => {
    expect(findSourceHealth(body)?.as_of ?? null).toBe(expected);
  });
});

it('makeSourceHealth defaults the instant to now and the freshness to null', () => {
  expect(makeSourceHealth('error')).toEqual({
    state: 'error',
    as_of: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
    freshness_seconds: null,
    connection_id: null,
  });
  expect(makeSourceHealth('live', '2026-06-09T18:00:00.000Z', 30)).toEqual({
    state: 'live',
    as_of: '2026-06-09T18:00:00.000Z',
    freshness_seconds: 30,
    connection_id: null,
  });
});

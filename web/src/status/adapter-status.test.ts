import { describe, expect, it } from 'vitest';
import type { SourceHealthState } from '../contracts';
import type { BackendMode } from '../backend';
import { makeSourceHealth } from '../backend';
import type { AdapterStatusInput } from './adapter-status';
import { buildAdapterStatus, withReadState } from './adapter-status';
import { FIXED_HEALTH } from './fixed-health';

const base: AdapterStatusInput = {
  surface: 'chat',
  label: 'Chat · fuente',
  detail: 'fixture',
  backendState: 'connectable_endpoint',
  mode: 'fixture',
  readState: 'ready',
  sourceHealth: FIXED_HEALTH.snapshot,
  emptyLabel: 'vacío',
  errorLabel: 'error',
};

describe('buildAdapterStatus', () => {
  it.each<[BackendMode, SourceHealthState, BackendMode, boolean, string]>([
    ['live', 'stale', 'snapshot', false, 'low'],
    ['live', 'live', 'live', true, 'high'],
    ['live', 'manual', 'fixture', false, 'medium'],
    ['live', 'disconnected', 'fixture', false, 'none'],
    ['snapshot', 'live', 'snapshot', false, 'high'],
    ['fixture', 'live', 'fixture', false, 'high'],
    // Only a "live" mode is resolved; others stay as given.
    ['fixture', 'stale', 'fixture', false, 'low'],
    ['snapshot', 'error', 'snapshot', false, 'none'],
  ])('mode %s with %s health → %s, live %s, trust %s', (mode, state, effective, live, trust) => {
    const status = buildAdapterStatus({ ...base, mode, sourceHealth: makeSourceHealth(state) });
    expect(status).toMatchObject({ mode: effective, liveAllowed: live, confidenceCeiling: trust });
  });

  it.each<[number | undefined, number]>([
    [undefined, 0],
    [3, 3],
    [0, 0],
    [-2, 0],
    [1.5, 0],
    [NaN, 0],
  ])('endpoint count %s → %d', (endpointCount, expected) => {
    expect(buildAdapterStatus({ ...base, endpointCount }).endpointCount).toBe(expected);
  });

  it('recomputes derived members a caller passes in stale', () => {
    const stale = { ...base, liveAllowed: true, confidenceCeiling: 'high' } as AdapterStatusInput;
    expect(buildAdapterStatus(stale)).toMatchObject({
      liveAllowed: false,
      confidenceCeiling: 'medium',
    });
  });
});

describe('withReadState', () => {
  const live = buildAdapterStatus({
    ...base,
    mode: 'live',
    sourceHealth: makeSourceHealth('live'),
  });

  it('sets the read state after the overrides and derives everything again', () => {
    const next = withReadState(live, 'error', {
      detail: 'error',
      sourceHealth: FIXED_HEALTH.error,
      readState: 'ready',
    } as never);
    expect(next).toMatchObject({
      readState: 'error',
      detail: 'error',
      mode: 'fixture',
      liveAllowed: false,
      confidenceCeiling: 'none',
    });
    expect(live).toMatchObject({ readState: 'ready', mode: 'live', liveAllowed: true });
  });

  it('ignores overrides that are undefined', () => {
    expect(withReadState(live, 'loading', { detail: undefined }).detail).toBe('fixture');
  });
});

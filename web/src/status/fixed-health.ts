// The fixed instant and the five fixed source-health records the module
// statuses start from. A fixed instant keeps those statuses identical from
// one run to the next; the records are frozen.
import type { SourceHealthState } from '../contracts';
import type { SourceHealthRecord } from '../backend';

export const FIXED_INSTANT = '2026-06-09T18:00:00.000Z';

export type FixedHealthState = Extract<
  SourceHealthState,
  'disconnected' | 'snapshot' | 'manual' | 'pending' | 'error'
>;

function fixed(state: FixedHealthState): SourceHealthRecord {
  return Object.freeze({
    state,
    as_of: FIXED_INSTANT,
    freshness_seconds: null,
    connection_id: null,
  });
}

export const FIXED_HEALTH: Readonly<Record<FixedHealthState, SourceHealthRecord>> = Object.freeze({
  disconnected: fixed('disconnected'),
  snapshot: fixed('snapshot'),
  manual: fixed('manual'),
  pending: fixed('pending'),
  error: fixed('error'),
});

// SourceHealth: how fresh a datum is and where it comes from, and the
// confidence ceiling each state allows.
import * as v from 'valibot';
import type { Confidence } from './enums';
import { SourceHealthState } from './enums';
import { SourceConnectionId } from './ids';
import { DateTime, NonNegativeInteger, nullableField } from './primitives';

export const SourceHealth = v.object({
  state: SourceHealthState,
  as_of: DateTime,
  freshness_seconds: nullableField(NonNegativeInteger),
  connection_id: nullableField(SourceConnectionId),
});
export type SourceHealth = v.InferOutput<typeof SourceHealth>;

const CEILING: Record<SourceHealthState, Confidence> = {
  live: 'high',
  snapshot: 'medium',
  manual: 'medium',
  pending: 'low',
  stale: 'low',
  error: 'none',
  disconnected: 'none',
};

/** The highest confidence a datum from a source in `state` may claim. */
export function confidenceCeilingOf(state: SourceHealthState): Confidence {
  return CEILING[state];
}

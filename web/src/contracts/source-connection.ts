// SourceConnection: a source the tenant's data comes from, with its current
// health; SourceHealthEvent: one change of that health, kept as history.
import * as v from 'valibot';
import { SourceHealthState } from './enums';
import { SourceConnectionId, SourceHealthEventId, TenantId } from './ids';
import { DateTime, NonNegativeInteger, Text1, nullableField } from './primitives';

export const SourceConnection = v.object({
  id: SourceConnectionId,
  tenant_id: TenantId,
  name: Text1,
  kind: Text1,
  // A connection nobody has observed yet is not assumed to be live.
  current_health: v.optional(SourceHealthState, 'disconnected'),
  created_at: DateTime,
});
export type SourceConnection = v.InferOutput<typeof SourceConnection>;

export const SourceHealthEvent = v.object({
  id: SourceHealthEventId,
  tenant_id: TenantId,
  connection_id: SourceConnectionId,
  state: SourceHealthState,
  previous_state: nullableField(SourceHealthState),
  freshness_seconds: nullableField(NonNegativeInteger),
  note: nullableField(v.string()),
  created_at: DateTime,
});
export type SourceHealthEvent = v.InferOutput<typeof SourceHealthEvent>;

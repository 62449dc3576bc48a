// AuditEvent: one entry of a tenant's append-only audit trail; AuditQuery:
// a bounded read of that trail.
import * as v from 'valibot';
import { ActorKind, RiskClass } from './enums';
import { AuditEventId, TenantId } from './ids';
import {
  DateTime,
  JsonObject,
  PositiveInteger,
  Text1,
  UuidString,
  nullableField,
} from './primitives';

export const AuditEvent = v.object({
  id: AuditEventId,
  tenant_id: TenantId,
  // A person or an agent, hence a plain UUID.
  actor_id: UuidString,
  actor_kind: ActorKind,
  action: Text1,
  risk_class: nullableField(RiskClass),
  /** "audit:<tenant id>:<operation>:<risk class>". */
  audit_ref: Text1,
  payload: v.optional(JsonObject, () => ({})),
  created_at: DateTime,
});
export type AuditEvent = v.InferOutput<typeof AuditEvent>;

// The most entries one audit query may return, and its default.
const AUDIT_QUERY_MAX_LIMIT = 500;

export const AuditQuery = v.strictObject({
  tenant_id: TenantId,
  from: DateTime,
  to: DateTime,
  /** Only actions that start with this text. */
  action_prefix: nullableField(Text1),
  limit: v.optional(
    v.pipe(
      PositiveInteger,
      v.maxValue(AUDIT_QUERY_MAX_LIMIT, `expected a value ≤ ${AUDIT_QUERY_MAX_LIMIT}`),
    ),
    AUDIT_QUERY_MAX_LIMIT,
  ),
});
export type AuditQuery = v.InferOutput<typeof AuditQuery>;

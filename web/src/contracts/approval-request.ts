// ApprovalRequest: an action held for a human decision (the Human Gate).
// The requester may be a person or an agent, so it is a plain UUID; the
// resolver is always a person.
import * as v from 'valibot';
import { ActorKind, ApprovalStatus, RiskClass } from './enums';
import { ApprovalRequestId, PersonId, TenantId } from './ids';
import { DateTime, JsonObject, Text1, UuidString, listField, nullableField } from './primitives';

export const ApprovalRequest = v.object({
  id: ApprovalRequestId,
  tenant_id: TenantId,
  action: Text1,
  risk_class: RiskClass,
  status: v.optional(ApprovalStatus, 'requested'),
  requested_by_actor_id: UuidString,
  requested_by_kind: ActorKind,
  reason: Text1,
  affected: nullableField(v.string()),
  proposed_change: nullableField(JsonObject),
  evidence_used: listField(v.string()),
  approver_role: nullableField(v.string()),
  resolved_by_person_id: nullableField(PersonId),
  resolved_at: nullableField(DateTime),
  created_at: DateTime,
});
export type ApprovalRequest = v.InferOutput<typeof ApprovalRequest>;

// RhCaseEvent: one entry in the history of an HR case (opened, status
// changed, resolution applied), by a person or an agent.
import * as v from 'valibot';
import { ActorKind } from './enums';
import { ApprovalRequestId, RhCaseEventId, RhCaseId, TenantId } from './ids';
import { DateTime, JsonObject, UuidString, nullableField } from './primitives';

export const RhCaseEventType = v.picklist(['opened', 'status_changed', 'resolution_applied']);
export type RhCaseEventType = v.InferOutput<typeof RhCaseEventType>;

export const RhCaseEvent = v.object({
  id: RhCaseEventId,
  tenant_id: TenantId,
  case_id: RhCaseId,
  event_type: RhCaseEventType,
  actor_id: UuidString,
  actor_kind: ActorKind,
  payload: v.optional(JsonObject, () => ({})),
  approval_request_id: nullableField(ApprovalRequestId),
  created_at: DateTime,
});
export type RhCaseEvent = v.InferOutput<typeof RhCaseEvent>;

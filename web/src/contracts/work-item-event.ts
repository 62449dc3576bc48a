// WorkItemEvent: one entry of a work item's history, by a person or an
// agent, with a free JSON payload.
import * as v from 'valibot';
import { ActorKind } from './enums';
import { TenantId, WorkItemEventId, WorkItemId } from './ids';
import { plainObject } from './plain-object';
import { DateTime, JsonObject, UuidString, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const WorkItemEventType = v.picklist([
  'assigned',
  'started',
  'evidence_attached',
  'status_changed',
  'checkin',
  'checkout',
  'ziv_reviewed',
  'dezuva_projected',
  'approval_requested',
  'approval_resolved',
  'incident_raised',
]);
export type WorkItemEventType = v.InferOutput<typeof WorkItemEventType>;

export const WorkItemEvent = v.object({
  id: WorkItemEventId,
  tenant_id: TenantId,
  work_item_id: WorkItemId,
  event_type: WorkItemEventType,
  // A person or an agent, hence a plain UUID.
  actor_id: UuidString,
  actor_kind: ActorKind,
  payload: v.optional(plainObject(JsonObject), () => ({})),
  source_health: nullableField(SourceHealth),
  // The submission's key as given; not held to the 8-to-200 length here.
  idempotency_key: nullableField(v.string()),
  created_at: DateTime,
});
export type WorkItemEvent = v.InferOutput<typeof WorkItemEvent>;

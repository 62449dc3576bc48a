// ShiftEvent: one change in a shift (started, paused, an exception, a
// reported location ...), by a person or an agent.
import * as v from 'valibot';
import { ActorKind } from './enums';
import { GeoLocation } from './geo-location';
import { ShiftEventId, ShiftId, TenantId } from './ids';
import { DateTime, UuidString, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const ShiftEventType = v.picklist([
  'started',
  'paused',
  'resumed',
  'exception',
  'ended',
  'location_reported',
]);
export type ShiftEventType = v.InferOutput<typeof ShiftEventType>;

export const ShiftEvent = v.object({
  id: ShiftEventId,
  tenant_id: TenantId,
  shift_id: ShiftId,
  event_type: ShiftEventType,
  // A person or an agent, hence a plain UUID.
  actor_id: UuidString,
  actor_kind: ActorKind,
  location: nullableField(GeoLocation),
  source_health: nullableField(SourceHealth),
  created_at: DateTime,
});
export type ShiftEvent = v.InferOutput<typeof ShiftEvent>;

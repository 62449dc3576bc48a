// FieldEvent: one canonical field event (check-in, arrival, incident ...),
// appended to the tenant's field feed with the server's verdict: accepted or
// flagged, the reasons for a flag, and the geofence and window results.
import * as v from 'valibot';
import { FieldEventStatus, FieldEventType, FieldFamilyKey, FieldFlagReason } from './enums';
import { FieldRuleResult } from './field-rule-result';
import { GeoLocation } from './geo-location';
import {
  FieldEventId,
  IdempotencyKey,
  PersonId,
  RegistrationPointId,
  ShiftId,
  TenantId,
} from './ids';
import { DateTime, Text1, UuidString, listField, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const FieldEvent = v.object({
  id: FieldEventId,
  tenant_id: TenantId,
  person_id: PersonId,
  family: FieldFamilyKey,
  event_type: FieldEventType,
  point_id: nullableField(RegistrationPointId),
  shift_id: nullableField(ShiftId),
  location: nullableField(GeoLocation),
  device_id: Text1,
  occurred_at: DateTime,
  /** When the event was created offline on the device. */
  offline_created_at: nullableField(DateTime),
  synced_at: DateTime,
  status: FieldEventStatus,
  flag_reasons: listField(FieldFlagReason),
  rule: FieldRuleResult,
  evidence_refs: listField(UuidString),
  source_health: SourceHealth,
  idempotency_key: nullableField(IdempotencyKey),
  /** Set when a manager-gated event was consummated after its approval (a plain UUID). */
  approval_request_id: nullableField(UuidString),
  created_at: DateTime,
});
export type FieldEvent = v.InferOutput<typeof FieldEvent>;

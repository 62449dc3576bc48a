// RegistrationPoint: a place where field events are registered: a geofence
// (centre and radius in metres) with time windows, the actions allowed there
// and an optional manager gate. The manager's key lives in a secret slot;
// the record holds only the slot's reference.
import * as v from 'valibot';
import { CoordinatesSource, FieldEventType, FieldFamilyKey, RegistrationPointKind } from './enums';
import { RegistrationPointId, SecretSlotRef, TenantId } from './ids';
import {
  DateTime,
  PositiveInteger,
  Text1,
  listField,
  nullableField,
  numberBetween,
} from './primitives';
import { SourceHealth } from './source-health';
import { TimeWindow } from './time-window';

export const RegistrationPointStatus = v.picklist(['active', 'archived']);
export type RegistrationPointStatus = v.InferOutput<typeof RegistrationPointStatus>;

export const RegistrationPoint = v.object({
  id: RegistrationPointId,
  tenant_id: TenantId,
  family_key: FieldFamilyKey,
  name: Text1,
  kind: RegistrationPointKind,
  lat: numberBetween(-90, 90),
  lng: numberBetween(-180, 180),
  radius_m: PositiveInteger,
  time_windows: listField(TimeWindow),
  allowed_actions: listField(FieldEventType),
  manager_key_ref: nullableField(SecretSlotRef),
  coordinates_source: v.optional(CoordinatesSource, 'manual'),
  manager_gate_required: v.optional(v.boolean(), false),
  source_health: SourceHealth,
  status: v.optional(RegistrationPointStatus, 'active'),
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type RegistrationPoint = v.InferOutput<typeof RegistrationPoint>;

// FieldFamily: a tenant's configuration of one kind of field work
// (attendance, logistics, sales, service): its labels per locale, screen
// layout, allowed actions, default geofence radius, time windows, evidence
// formats and the kinds of registration point it uses.
import * as v from 'valibot';
import { EvidenceFormat, FieldEventType, FieldFamilyKey, RegistrationPointKind } from './enums';
import { FieldFamilyId, TenantId } from './ids';
import { plainRecord } from './plain-object';
import { DateTime, PositiveInteger, Text1, listField } from './primitives';
import { TimeWindow } from './time-window';

export const FieldFamily = v.object({
  id: FieldFamilyId,
  tenant_id: TenantId,
  key: FieldFamilyKey,
  /** Locale code ("es", "en") to label. */
  label_i18n: v.optional(plainRecord(Text1), () => ({})),
  layout_profile: Text1,
  allowed_actions: listField(FieldEventType),
  /** Metres. */
  default_radius_m: PositiveInteger,
  time_windows: listField(TimeWindow),
  evidence_profile: listField(EvidenceFormat),
  registration_point_kinds: listField(RegistrationPointKind),
  active: v.optional(v.boolean(), true),
  created_at: DateTime,
});
export type FieldFamily = v.InferOutput<typeof FieldFamily>;

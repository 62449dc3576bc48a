// DeviceEnrollment: a device enrolled for one person; its token lives in a
// secret slot, never in the record.
import * as v from 'valibot';
import { DeviceEnrollmentId, PersonId, SecretSlotRef, TenantId } from './ids';
import { DateTime, Text1, nullableField } from './primitives';

export const DevicePlatform = v.picklist(['ios', 'android', 'macos', 'windows', 'web']);
export type DevicePlatform = v.InferOutput<typeof DevicePlatform>;

export const DeviceEnrollmentStatus = v.picklist(['enrolled', 'revoked']);
export type DeviceEnrollmentStatus = v.InferOutput<typeof DeviceEnrollmentStatus>;

export const DeviceEnrollment = v.strictObject({
  id: DeviceEnrollmentId,
  tenant_id: TenantId,
  person_id: PersonId,
  /** The device's own identifier, not a UUID. */
  device_id: Text1,
  platform: DevicePlatform,
  token_secret_ref: nullableField(SecretSlotRef),
  status: DeviceEnrollmentStatus,
  enrolled_at: DateTime,
  revoked_at: nullableField(DateTime),
});
export type DeviceEnrollment = v.InferOutput<typeof DeviceEnrollment>;

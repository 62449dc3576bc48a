// UserSession: one signed-in session of a person, optionally tied to an
// enrolled device.
import * as v from 'valibot';
import { DeviceEnrollmentId, PersonId, TenantId, UserSessionId } from './ids';
import { DateTime, nullableField } from './primitives';

export const UserSession = v.strictObject({
  id: UserSessionId,
  tenant_id: TenantId,
  person_id: PersonId,
  device_enrollment_id: nullableField(DeviceEnrollmentId),
  issued_at: DateTime,
  expires_at: DateTime,
  revoked_at: nullableField(DateTime),
  revocation_reason: nullableField(v.string()),
});
export type UserSession = v.InferOutput<typeof UserSession>;

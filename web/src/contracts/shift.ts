// Shift: a person's working shift, with where it was checked in and out.
import * as v from 'valibot';
import { ShiftStatus } from './enums';
import { GeoLocation } from './geo-location';
import { PersonId, ShiftId, TenantId } from './ids';
import { DateTime, nullableField } from './primitives';

export const Shift = v.object({
  id: ShiftId,
  tenant_id: TenantId,
  person_id: PersonId,
  status: v.optional(ShiftStatus, 'not_started'),
  started_at: nullableField(DateTime),
  ended_at: nullableField(DateTime),
  check_in_location: nullableField(GeoLocation),
  check_out_location: nullableField(GeoLocation),
  created_at: DateTime,
});
export type Shift = v.InferOutput<typeof Shift>;

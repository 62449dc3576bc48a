// Person: someone who works in a tenant, with an optional e-mail address,
// area and position.
import * as v from 'valibot';
import { AreaId, PersonId, PositionId, TenantId } from './ids';
import { DateTime, Email, Text1, nullableField } from './primitives';

export const Person = v.object({
  id: PersonId,
  tenant_id: TenantId,
  full_name: Text1,
  email: nullableField(Email),
  area_id: nullableField(AreaId),
  position_id: nullableField(PositionId),
  created_at: DateTime,
});
export type Person = v.InferOutput<typeof Person>;

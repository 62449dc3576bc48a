// Team: a team of a tenant, optionally inside an area.
import * as v from 'valibot';
import { AreaId, TeamId, TenantId } from './ids';
import { DateTime, Text1, nullableField } from './primitives';

export const Team = v.object({
  id: TeamId,
  tenant_id: TenantId,
  area_id: nullableField(AreaId),
  name: Text1,
  created_at: DateTime,
});
export type Team = v.InferOutput<typeof Team>;

// Position: a job title of a tenant, optionally tied to an area.
import * as v from 'valibot';
import { AreaId, PositionId, TenantId } from './ids';
import { DateTime, Text1, nullableField } from './primitives';

export const Position = v.object({
  id: PositionId,
  tenant_id: TenantId,
  title: Text1,
  area_id: nullableField(AreaId),
  created_at: DateTime,
});
export type Position = v.InferOutput<typeof Position>;

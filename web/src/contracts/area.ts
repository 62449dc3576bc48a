// Area: an organisational area of a tenant; areas form a tree through
// `parent_area_id`.
import * as v from 'valibot';
import { AreaId, TenantId } from './ids';
import { DateTime, Text1, nullableField } from './primitives';

export const Area = v.object({
  id: AreaId,
  tenant_id: TenantId,
  name: Text1,
  parent_area_id: nullableField(AreaId),
  created_at: DateTime,
});
export type Area = v.InferOutput<typeof Area>;

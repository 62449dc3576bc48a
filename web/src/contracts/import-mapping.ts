// ImportMapping: how the columns of an imported file map onto the fields of
// one entity (for example `work_item`).
import * as v from 'valibot';
import { ImportMappingId, SourceConnectionId, TenantId } from './ids';
import { plainRecord } from './plain-object';
import { DateTime, Text1, nullableField } from './primitives';

export const ImportMappingStatus = v.picklist(['draft', 'validated']);
export type ImportMappingStatus = v.InferOutput<typeof ImportMappingStatus>;

export const ImportMapping = v.object({
  id: ImportMappingId,
  tenant_id: TenantId,
  source_connection_id: nullableField(SourceConnectionId),
  name: Text1,
  target_entity: Text1,
  /** Source column name → target field name. */
  column_map: v.optional(plainRecord(v.string()), () => ({})),
  status: v.optional(ImportMappingStatus, 'draft'),
  created_at: DateTime,
});
export type ImportMapping = v.InferOutput<typeof ImportMapping>;

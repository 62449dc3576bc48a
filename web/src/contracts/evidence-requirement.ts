// EvidenceRequirement: the evidence a work item must be closed with (which
// formats, how many pieces, whether it is mandatory).
import * as v from 'valibot';
import { EvidenceFormat } from './enums';
import { EvidenceRequirementId, TenantId, WorkItemId } from './ids';
import { DateTime, PositiveInteger, Text1, listField } from './primitives';

export const EvidenceRequirement = v.object({
  id: EvidenceRequirementId,
  tenant_id: TenantId,
  work_item_id: WorkItemId,
  description: Text1,
  expected_formats: listField(EvidenceFormat),
  min_count: v.optional(PositiveInteger, 1),
  required: v.optional(v.boolean(), true),
  created_at: DateTime,
});
export type EvidenceRequirement = v.InferOutput<typeof EvidenceRequirement>;

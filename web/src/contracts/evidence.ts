// Evidence: one submitted piece of evidence, with its server-side state and
// the state it had on the capturing device.
import * as v from 'valibot';
import { EvidenceFormat, EvidenceLocalState, EvidenceState, EvidenceSubLevel } from './enums';
import { EvidenceId, EvidenceRequirementId, PersonId, TenantId, WorkItemId } from './ids';
import { DateTime, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const Evidence = v.object({
  id: EvidenceId,
  tenant_id: TenantId,
  work_item_id: nullableField(WorkItemId),
  requirement_id: nullableField(EvidenceRequirementId),
  submitted_by_person_id: PersonId,
  format: EvidenceFormat,
  sub_level: nullableField(EvidenceSubLevel),
  state: v.optional(EvidenceState, 'received'),
  local_state: nullableField(EvidenceLocalState),
  source_health: SourceHealth,
  // The submission's key as given; not held to the 8-to-200 length here.
  idempotency_key: nullableField(v.string()),
  captured_at: DateTime,
  created_at: DateTime,
});
export type Evidence = v.InferOutput<typeof Evidence>;

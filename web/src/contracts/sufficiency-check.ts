// SufficiencyCheck: whether a piece of evidence suffices for its
// requirement, what is missing and why.
import * as v from 'valibot';
import { Confidence } from './enums';
import { EvidenceId, SufficiencyCheckId, TenantId } from './ids';
import { DateTime, listField } from './primitives';
import { SourceHealth } from './source-health';

export const SufficiencyCheck = v.object({
  id: SufficiencyCheckId,
  tenant_id: TenantId,
  evidence_id: EvidenceId,
  passed: v.boolean(),
  missing: listField(v.string()),
  confidence: Confidence,
  source_health: SourceHealth,
  reasons: listField(v.string()),
  created_at: DateTime,
});
export type SufficiencyCheck = v.InferOutput<typeof SufficiencyCheck>;

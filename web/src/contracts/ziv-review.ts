// ZivReview: Ziv's verdict on a work item, a checkpoint or a piece of
// evidence, with the drift it sees and the evidence it still misses.
import * as v from 'valibot';
import { AgentName, Confidence, DriftClass, ZivVerdict } from './enums';
import { CheckpointId, EvidenceId, TenantId, WorkItemId, ZivReviewId } from './ids';
import { DateTime, Text1, listField, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const ZivReview = v.object({
  id: ZivReviewId,
  tenant_id: TenantId,
  work_item_id: nullableField(WorkItemId),
  checkpoint_id: nullableField(CheckpointId),
  evidence_id: nullableField(EvidenceId),
  verdict: ZivVerdict,
  drift_class: v.optional(DriftClass, 'none'),
  confidence: Confidence,
  missing_evidence: listField(v.string()),
  explanation: Text1,
  recommended_action: nullableField(v.string()),
  source_health: SourceHealth,
  created_by_agent: v.optional(AgentName, 'ziv'),
  created_at: DateTime,
});
export type ZivReview = v.InferOutput<typeof ZivReview>;

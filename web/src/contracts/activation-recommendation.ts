// ActivationRecommendation: what the platform proposes during activation (a
// position, a permission profile, a field point, a goal ...), with the
// payload it would apply. It waits for a person's decision: the human gate
// is on unless the record says otherwise.
import * as v from 'valibot';
import { ActivationPayload } from './activation-payload';
import { ActivationStage } from './activation-session';
import { ActivationRecommendationId, ActivationSessionId, PersonId, TenantId } from './ids';
import { DateTime, Text1, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const RecommendationKind = v.picklist([
  'position',
  'permission_profile',
  'field_point',
  'field_family',
  'goal',
  'work_item',
  'memory_note',
  'policy',
  'billing_plan',
  'source_connection',
]);
export type RecommendationKind = v.InferOutput<typeof RecommendationKind>;

export const RecommendationStatus = v.picklist(['draft', 'accepted', 'rejected', 'applied']);
export type RecommendationStatus = v.InferOutput<typeof RecommendationStatus>;

export const ActivationRecommendation = v.strictObject({
  id: ActivationRecommendationId,
  tenant_id: TenantId,
  session_id: ActivationSessionId,
  stage: ActivationStage,
  recommendation_kind: RecommendationKind,
  title: Text1,
  rationale: nullableField(v.string()),
  proposed_payload: v.optional(ActivationPayload, () => ({})),
  status: v.optional(RecommendationStatus, 'draft'),
  human_gate_required: v.optional(v.boolean(), true),
  source_health: SourceHealth,
  created_at: DateTime,
  decided_by: nullableField(PersonId),
  decided_at: nullableField(DateTime),
});
export type ActivationRecommendation = v.InferOutput<typeof ActivationRecommendation>;

// EvaluationSnapshot: a score of a person or a team on one dimension over a
// period. `EvaluationSnapshotFields` checks the field rules alone;
// `EvaluationSnapshot` also requires at least one subject.
import * as v from 'valibot';
import { ReportOrigin } from './ai-report-draft';
import { AgentName, Confidence } from './enums';
import { EvaluationSnapshotId, PersonId, TeamId, TenantId } from './ids';
import { DateTime, nullableField, numberBetween } from './primitives';
import { SourceHealth } from './source-health';

export const EvaluationDimension = v.picklist(['quality', 'productivity', 'coaching', 'drift']);
export type EvaluationDimension = v.InferOutput<typeof EvaluationDimension>;

export const EvaluationSnapshotFields = v.object({
  id: EvaluationSnapshotId,
  tenant_id: TenantId,
  person_id: nullableField(PersonId),
  team_id: nullableField(TeamId),
  period_start: DateTime,
  period_end: DateTime,
  dimension: EvaluationDimension,
  score: numberBetween(0, 100),
  note: nullableField(v.string()),
  confidence: Confidence,
  source_health: SourceHealth,
  created_by_agent: v.optional(AgentName, 'ziv'),
  generated_by: v.optional(ReportOrigin, 'ai_draft'),
  created_at: DateTime,
});
export type EvaluationSnapshotFields = v.InferOutput<typeof EvaluationSnapshotFields>;

export const EvaluationSnapshot = v.pipe(
  EvaluationSnapshotFields,
  v.forward(
    v.partialCheck(
      [['person_id'], ['team_id']],
      (snapshot) => snapshot.person_id !== null || snapshot.team_id !== null,
      'un snapshot de evaluación exige al menos un sujeto: person_id o team_id',
    ),
    ['person_id'],
  ),
);
export type EvaluationSnapshot = v.InferOutput<typeof EvaluationSnapshot>;

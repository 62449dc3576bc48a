// Checkpoint: the expected and actual value of a goal for one period, with
// the drift between them and the review and projection that judged it.
import * as v from 'valibot';
import { DriftClass, PeriodKind } from './enums';
import { CheckpointId, GoalId, KpiId, TenantId } from './ids';
import { DateTime, FiniteNumber, UuidString, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const CheckpointStatus = v.picklist(['open', 'closed']);
export type CheckpointStatus = v.InferOutput<typeof CheckpointStatus>;

export const Checkpoint = v.object({
  id: CheckpointId,
  tenant_id: TenantId,
  goal_id: GoalId,
  kpi_id: nullableField(KpiId),
  period_kind: PeriodKind,
  period_start: DateTime,
  period_end: DateTime,
  expected_value: FiniteNumber,
  actual_value: nullableField(FiniteNumber),
  drift_class: v.optional(DriftClass, 'none'),
  // Plain UUIDs: cross-references to records this contract does not type.
  ziv_review_id: nullableField(UuidString),
  dezuva_projection_id: nullableField(UuidString),
  source_health: SourceHealth,
  status: v.optional(CheckpointStatus, 'open'),
  created_at: DateTime,
});
export type Checkpoint = v.InferOutput<typeof Checkpoint>;

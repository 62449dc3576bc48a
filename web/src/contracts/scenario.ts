// Scenario: one projected outcome stored as a record of its own, optionally
// tied to the Dezuva projection it came from.
import * as v from 'valibot';
import { AgentName, Confidence, ScenarioKind } from './enums';
import { CheckpointId, DezuvaProjectionId, GoalId, ScenarioId, TenantId } from './ids';
import { DateTime, Text1, listField, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const Scenario = v.object({
  id: ScenarioId,
  tenant_id: TenantId,
  dezuva_projection_id: nullableField(DezuvaProjectionId),
  goal_id: nullableField(GoalId),
  checkpoint_id: nullableField(CheckpointId),
  kind: ScenarioKind,
  narrative: Text1,
  assumptions: listField(v.string()),
  confidence: Confidence,
  source_health: SourceHealth,
  created_by_agent: v.optional(AgentName, 'dezuva'),
  created_at: DateTime,
});
export type Scenario = v.InferOutput<typeof Scenario>;

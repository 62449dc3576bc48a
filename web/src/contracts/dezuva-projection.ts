// DezuvaProjection: how Dezuva expects a goal or checkpoint to end, told as
// one or more scenarios (base, risk, opportunity) carried inside it.
import * as v from 'valibot';
import { AgentName, Confidence, ScenarioKind } from './enums';
import { CheckpointId, DezuvaProjectionId, GoalId, TenantId } from './ids';
import { DateTime, Text1, listField, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const ProjectionScenario = v.object({
  kind: ScenarioKind,
  narrative: Text1,
  assumptions: listField(v.string()),
  confidence: Confidence,
});
export type ProjectionScenario = v.InferOutput<typeof ProjectionScenario>;

export const DezuvaProjection = v.object({
  id: DezuvaProjectionId,
  tenant_id: TenantId,
  goal_id: nullableField(GoalId),
  checkpoint_id: nullableField(CheckpointId),
  // A projection without a single scenario says nothing.
  scenarios: v.pipe(v.array(ProjectionScenario), v.minLength(1, 'expected at least 1 item')),
  recommended_action: nullableField(v.string()),
  sources_used: listField(v.string()),
  confidence: Confidence,
  source_health: SourceHealth,
  created_by_agent: v.optional(AgentName, 'dezuva'),
  created_at: DateTime,
});
export type DezuvaProjection = v.InferOutput<typeof DezuvaProjection>;

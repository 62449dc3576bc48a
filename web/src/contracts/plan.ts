// Plan: a set of work over a time horizon, optionally towards a goal, drafted
// by a human or proposed by an agent.
import * as v from 'valibot';
import { ActorKind } from './enums';
import { GoalId, PlanId, TenantId } from './ids';
import { DateTime, Text1, nullableField } from './primitives';

export const PlanStatus = v.picklist(['draft', 'proposed', 'approved']);
export type PlanStatus = v.InferOutput<typeof PlanStatus>;

export const Plan = v.object({
  id: PlanId,
  tenant_id: TenantId,
  goal_id: nullableField(GoalId),
  title: Text1,
  horizon_start: DateTime,
  horizon_end: DateTime,
  status: v.optional(PlanStatus, 'draft'),
  drafted_by: v.optional(ActorKind, 'human'),
  created_at: DateTime,
});
export type Plan = v.InferOutput<typeof Plan>;

// WorkItem: one piece of work, with its objective, the criteria that close
// it, its priority, status and progress (a whole percentage, 0 to 100).
import * as v from 'valibot';
import { AreaId, GoalId, PlanId, TenantId, WorkItemId } from './ids';
import { DateTime, Integer, Text1, nullableField, numberBetween } from './primitives';

export const WorkItemPriority = v.picklist(['low', 'medium', 'high']);
export type WorkItemPriority = v.InferOutput<typeof WorkItemPriority>;

export const WorkItemStatus = v.picklist([
  'assigned',
  'in_progress',
  'blocked',
  'done',
  'cancelled',
]);
export type WorkItemStatus = v.InferOutput<typeof WorkItemStatus>;

const Percentage = v.pipe(Integer, numberBetween(0, 100));

export const WorkItem = v.object({
  id: WorkItemId,
  tenant_id: TenantId,
  plan_id: nullableField(PlanId),
  goal_id: nullableField(GoalId),
  area_id: nullableField(AreaId),
  title: Text1,
  objective: nullableField(v.string()),
  close_criteria: nullableField(v.string()),
  priority: v.optional(WorkItemPriority, 'medium'),
  status: v.optional(WorkItemStatus, 'assigned'),
  progress_pct: v.optional(Percentage, 0),
  created_at: DateTime,
  updated_at: DateTime,
});
export type WorkItem = v.InferOutput<typeof WorkItem>;

// WorkItemExecutionSpec: how and when a work item is to be carried out
// (schedule, time estimate and actual time in minutes, numbered steps and
// instructions); ExecutionStep is one numbered step.
import * as v from 'valibot';
import { TenantId, WorkItemExecutionSpecId, WorkItemId } from './ids';
import {
  DateTime,
  NonNegativeInteger,
  PositiveInteger,
  Text1,
  listField,
  nullableField,
} from './primitives';

export const ExecutionStep = v.object({
  n: PositiveInteger,
  text: Text1,
});
export type ExecutionStep = v.InferOutput<typeof ExecutionStep>;

export const WorkItemExecutionSpec = v.object({
  id: WorkItemExecutionSpecId,
  tenant_id: TenantId,
  work_item_id: WorkItemId,
  scheduled_start: nullableField(DateTime),
  scheduled_end: nullableField(DateTime),
  time_estimate_min: nullableField(NonNegativeInteger),
  time_actual_min: nullableField(NonNegativeInteger),
  steps: listField(ExecutionStep),
  instructions: nullableField(v.string()),
  area_label: nullableField(v.string()),
  characteristics: nullableField(v.string()),
  expected_evidence_note: nullableField(v.string()),
  created_at: DateTime,
  updated_at: DateTime,
});
export type WorkItemExecutionSpec = v.InferOutput<typeof WorkItemExecutionSpec>;

// WorkItemAssignment: who a work item is assigned to, and by whom.
import * as v from 'valibot';
import { PersonId, TenantId, WorkItemAssignmentId, WorkItemId } from './ids';
import { DateTime, nullableField } from './primitives';

export const WorkItemAssignment = v.object({
  id: WorkItemAssignmentId,
  tenant_id: TenantId,
  work_item_id: WorkItemId,
  assignee_person_id: PersonId,
  assigned_by_person_id: nullableField(PersonId),
  assigned_at: DateTime,
});
export type WorkItemAssignment = v.InferOutput<typeof WorkItemAssignment>;

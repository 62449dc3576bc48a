// Goal: what a tenant (or one of its areas) wants to achieve over a period.
import * as v from 'valibot';
import { PeriodKind } from './enums';
import { AreaId, GoalId, PersonId, TenantId } from './ids';
import { DateTime, Text1, nullableField } from './primitives';

export const GoalStatus = v.picklist(['draft', 'active', 'closed']);
export type GoalStatus = v.InferOutput<typeof GoalStatus>;

export const Goal = v.object({
  id: GoalId,
  tenant_id: TenantId,
  area_id: nullableField(AreaId),
  owner_person_id: nullableField(PersonId),
  title: Text1,
  description: nullableField(v.string()),
  period_kind: PeriodKind,
  status: v.optional(GoalStatus, 'draft'),
  created_at: DateTime,
});
export type Goal = v.InferOutput<typeof Goal>;

// Kpi: a measured target of a goal, with the direction in which the
// measure should move.
import * as v from 'valibot';
import { GoalId, KpiId, TenantId } from './ids';
import { DateTime, FiniteNumber, Text1 } from './primitives';

export const KpiDirection = v.picklist(['increase', 'decrease', 'maintain']);
export type KpiDirection = v.InferOutput<typeof KpiDirection>;

export const Kpi = v.object({
  id: KpiId,
  tenant_id: TenantId,
  goal_id: GoalId,
  name: Text1,
  /** The measure's unit ("porcentaje"). */
  unit: Text1,
  target_value: FiniteNumber,
  direction: KpiDirection,
  created_at: DateTime,
});
export type Kpi = v.InferOutput<typeof Kpi>;

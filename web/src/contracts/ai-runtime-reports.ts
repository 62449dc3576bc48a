// Cost and kill-switch reports of the AI runtime. All strict, nested records
// too: a report with a key it does not declare is refused. Cost caps are
// declared and reported, never enforced, and the usage report says so.
import * as v from 'valibot';
import { CascadeLevel } from './cascade-level';
import { NonNegativeInteger, PositiveInteger } from './primitives';

export const CostCaps = v.strictObject({
  max_cascade: CascadeLevel,
  max_turn_units: PositiveInteger,
  max_day_units: PositiveInteger,
});
export type CostCaps = v.InferOutput<typeof CostCaps>;

export const CostUsage = v.strictObject({
  caps: CostCaps,
  consumed_today_units: NonNegativeInteger,
  enforcement_state: v.literal('declared_not_enforced'),
});
export type CostUsage = v.InferOutput<typeof CostUsage>;

export const KillSwitchState = v.strictObject({
  process_dispatch_kill: v.boolean(),
  tenant_kill_switches: v.strictObject({
    dispatch: v.boolean(),
    derived_actions: v.boolean(),
  }),
});
export type KillSwitchState = v.InferOutput<typeof KillSwitchState>;

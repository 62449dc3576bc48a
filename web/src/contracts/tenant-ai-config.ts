// TenantAiConfig (strict): a tenant's AI runtime configuration. The AI stack
// is off until switched on here. Only the outer record refuses undeclared
// keys; its kill switches and cost caps drop them.
import * as v from 'valibot';
import { CostCaps } from './ai-runtime-reports';
import { TenantId } from './ids';
import { plainObject } from './plain-object';
import { DateTime, Text1, listField, nullableField } from './primitives';

export const TenantAiConfig = v.strictObject({
  tenant_id: TenantId,
  ai_stack_enabled: v.optional(v.boolean(), false),
  // Both switches are optional, so a list is refused explicitly.
  kill_switches: plainObject(
    v.object({
      dispatch: v.optional(v.boolean(), false),
      derived_actions: v.optional(v.boolean(), false),
    }),
  ),
  cost_caps: v.object(CostCaps.entries),
  source_permissions: listField(v.string()),
  enabled_cell_ids: nullableField(v.array(Text1)),
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type TenantAiConfig = v.InferOutput<typeof TenantAiConfig>;

// DispatchTrace: how the router handled a turn: what it understood
// (RouterDecision), which agents it invoked, how far it cascaded, and
// whether it fell back.
import * as v from 'valibot';
import { CascadeLevel } from './cascade-level';
import { AgentName, Confidence, RiskClass } from './enums';
import { DispatchTraceId, TenantId, TurnId } from './ids';
import { plainObject } from './plain-object';
import { DateTime, Text1, listField, nullableField } from './primitives';
import { SourceHealth } from './source-health';

// Every key is optional, so a list is refused explicitly rather than read as {}.
export const RouterDecision = plainObject(
  v.object({
    intent: nullableField(v.string()),
    area: nullableField(v.string()),
    actor_role: nullableField(v.string()),
    activity: nullableField(v.string()),
    evidence: nullableField(v.string()),
    risk: nullableField(RiskClass),
    source: nullableField(v.string()),
    /** An operation name of the event catalogue ("dezuva.project"). */
    tool: nullableField(v.string()),
    fallback_human: v.optional(v.boolean(), false),
  }),
);
export type RouterDecision = v.InferOutput<typeof RouterDecision>;

export const DispatchTrace = v.object({
  id: DispatchTraceId,
  tenant_id: TenantId,
  turn_id: TurnId,
  router: RouterDecision,
  participants_invoked: listField(AgentName),
  cascade_level: CascadeLevel,
  confidence: Confidence,
  source_health: SourceHealth,
  fallback_debt: v.optional(v.boolean(), false),
  audit_ref: Text1,
  created_at: DateTime,
});
export type DispatchTrace = v.InferOutput<typeof DispatchTrace>;

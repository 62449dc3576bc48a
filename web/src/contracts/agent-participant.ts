// AgentParticipant: an agent taking part in a tenant's conversations, with
// the highest risk class it may act at.
import * as v from 'valibot';
import { AgentName, RiskClass } from './enums';
import { AgentParticipantId, TenantId } from './ids';
import { DateTime, Text1 } from './primitives';

export const AgentParticipant = v.object({
  id: AgentParticipantId,
  tenant_id: TenantId,
  agent: AgentName,
  display_role: Text1,
  enabled: v.optional(v.boolean(), true),
  risk_ceiling: RiskClass,
  created_at: DateTime,
});
export type AgentParticipant = v.InferOutput<typeof AgentParticipant>;

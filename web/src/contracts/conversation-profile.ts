// ConversationProfile: a tenant's conversation settings: which surfaces are
// open, whether the AI stack answers, and the agents that take part.
import * as v from 'valibot';
import { AgentParticipantId, ConversationProfileId, TenantId } from './ids';
import { plainObject } from './plain-object';
import { DateTime, listField } from './primitives';

export const ConversationProfile = v.object({
  id: ConversationProfileId,
  tenant_id: TenantId,
  // The key itself is required; each surface left out is open. Every key
  // being optional, a list is refused explicitly rather than read as {}.
  surfaces: plainObject(
    v.object({
      welcome: v.optional(v.boolean(), true),
      principal: v.optional(v.boolean(), true),
      individual: v.optional(v.boolean(), true),
    }),
  ),
  ai_stack_enabled: v.optional(v.boolean(), true),
  default_channel: v.optional(v.picklist(['desktop', 'mobile']), 'desktop'),
  participant_ids: listField(AgentParticipantId),
  created_at: DateTime,
});
export type ConversationProfile = v.InferOutput<typeof ConversationProfile>;

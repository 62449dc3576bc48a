// LlmProviderSlot (strict): a model provider configured for a tenant. The
// key lives in a secret slot; the record only names the slot, and being
// strict it refuses any extra key (a pasted secret among them).
import * as v from 'valibot';
import { LlmProviderSlotId, SecretSlotRef, TenantId } from './ids';
import { DateTime, Text1 } from './primitives';

export const ModelTier = v.picklist(['cheap', 'premium', 'max']);
export type ModelTier = v.InferOutput<typeof ModelTier>;

export const LlmProviderSlot = v.strictObject({
  id: LlmProviderSlotId,
  tenant_id: TenantId,
  provider: Text1,
  tier: ModelTier,
  alias: Text1,
  secret_slot_ref: SecretSlotRef,
  enabled: v.optional(v.boolean(), true),
  created_at: DateTime,
});
export type LlmProviderSlot = v.InferOutput<typeof LlmProviderSlot>;

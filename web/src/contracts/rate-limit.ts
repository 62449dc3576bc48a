// RateLimit: how many requests per minute one user, device or API key of
// the tenant may make.
import * as v from 'valibot';
import { RateLimitId, TenantId } from './ids';
import { DateTime, PositiveInteger, nullableField } from './primitives';

export const RateLimitScope = v.picklist(['user', 'device', 'api_key']);
export type RateLimitScope = v.InferOutput<typeof RateLimitScope>;

export const RateLimit = v.strictObject({
  id: RateLimitId,
  tenant_id: TenantId,
  scope: RateLimitScope,
  max_per_minute: PositiveInteger,
  enabled: v.optional(v.boolean(), true),
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type RateLimit = v.InferOutput<typeof RateLimit>;

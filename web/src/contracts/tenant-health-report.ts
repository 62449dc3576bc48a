// TenantHealthReport: what the admin console reports about a tenant's
// sources, outbox, model providers, queues and errors; and BackupStatus,
// the declaration that backups are not provisioned yet. What the platform
// has not measured is reported as `{ "state": "unknown" }`, never guessed:
// every record here is strict, so a measured-looking value cannot slip in
// where only `unknown` exists.
import * as v from 'valibot';
import { SourceHealthState } from './enums';
import { SourceConnectionId, TenantId } from './ids';
import { ModelTier } from './llm-provider-slot';
import { DateTime, NonNegativeInteger, Text1 } from './primitives';

/** A value the platform has not measured. */
export const Unmeasured = v.strictObject({ state: v.literal('unknown') });
export type Unmeasured = v.InferOutput<typeof Unmeasured>;

export const SourceHealthSummary = v.strictObject({
  connection_id: SourceConnectionId,
  name: Text1,
  kind: Text1,
  effective_state: SourceHealthState,
});
export type SourceHealthSummary = v.InferOutput<typeof SourceHealthSummary>;

export const OutboxHealth = v.variant('state', [
  v.strictObject({
    state: v.literal('measured'),
    pending: NonNegativeInteger,
    failed: NonNegativeInteger,
    applied: NonNegativeInteger,
  }),
  Unmeasured,
]);
export type OutboxHealth = v.InferOutput<typeof OutboxHealth>;

export const LlmProviderHealth = v.strictObject({
  provider: Text1,
  tier: ModelTier,
  alias: Text1,
  /** Whether a key is stored for the provider; the key itself never is here. */
  secret_ref_present: v.boolean(),
  state: v.literal('measured'),
});
export type LlmProviderHealth = v.InferOutput<typeof LlmProviderHealth>;

export const TenantHealthReport = v.strictObject({
  tenant_id: TenantId,
  sources: v.array(SourceHealthSummary),
  outbox: OutboxHealth,
  llm_providers: v.union([v.array(LlmProviderHealth), Unmeasured]),
  // No measured form exists yet for queues and errors.
  queues: Unmeasured,
  errors: Unmeasured,
  generated_at: DateTime,
});
export type TenantHealthReport = v.InferOutput<typeof TenantHealthReport>;

export const BackupStatus = v.strictObject({
  backups: v.literal('not_provisioned'),
  restore_tested: v.literal(false),
  state: v.literal('declared_placeholder'),
});
export type BackupStatus = v.InferOutput<typeof BackupStatus>;

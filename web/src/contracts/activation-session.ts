// The activation (onboarding) session of a tenant and its steps: the nine
// stages in the order the Welcome screen shows them, where the tenant's
// memory lives, and what each step asked, got and suggested. Every record
// here is strict.
import * as v from 'valibot';
import { SourceHealthState } from './enums';
import { ActivationSessionId, ActivationStepId, PersonId, TenantId } from './ids';
import { DateTime, Text1, listField, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const ActivationStage = v.picklist([
  'owner_account',
  'company_profile',
  'billing_plan',
  'llm_keys',
  'context_upload',
  'org_roles_permissions',
  'field_core_setup',
  'goals',
  'kickoff',
]);
export type ActivationStage = v.InferOutput<typeof ActivationStage>;

export const ActivationStatus = v.picklist([
  'not_started',
  'in_progress',
  'skipped',
  'blocked',
  'completed',
]);
export type ActivationStatus = v.InferOutput<typeof ActivationStatus>;

export const ActivationSourceKind = v.picklist([
  'welcome_chat',
  'manual_form',
  'document_upload',
  'import',
  'system',
]);
export type ActivationSourceKind = v.InferOutput<typeof ActivationSourceKind>;

export const MemorySourceKind = v.picklist(['letta', 'obsidian', 'supabase', 'manual']);
export type MemorySourceKind = v.InferOutput<typeof MemorySourceKind>;

/** Where the tenant's memory and context live: a reference, never the content. */
export const MemorySource = v.strictObject({
  kind: MemorySourceKind,
  label: Text1,
  reference: Text1,
  source_health_state: v.optional(SourceHealthState, 'pending'),
});
export type MemorySource = v.InferOutput<typeof MemorySource>;

export const ActivationSession = v.strictObject({
  id: ActivationSessionId,
  tenant_id: TenantId,
  owner_person_id: nullableField(PersonId),
  status: v.optional(ActivationStatus, 'not_started'),
  current_stage: v.optional(ActivationStage, 'owner_account'),
  desired_outcome: nullableField(v.string()),
  company_context_summary: nullableField(v.string()),
  memory_sources: listField(MemorySource),
  source_health: SourceHealth,
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type ActivationSession = v.InferOutput<typeof ActivationSession>;

export const ActivationStep = v.strictObject({
  id: ActivationStepId,
  tenant_id: TenantId,
  session_id: ActivationSessionId,
  stage: ActivationStage,
  status: v.optional(ActivationStatus, 'not_started'),
  source_kind: ActivationSourceKind,
  prompt: nullableField(v.string()),
  user_input_summary: nullableField(v.string()),
  generated_suggestion: nullableField(v.string()),
  human_confirmed: v.optional(v.boolean(), false),
  source_health: SourceHealth,
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type ActivationStep = v.InferOutput<typeof ActivationStep>;

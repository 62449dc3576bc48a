// AgentAccessGrant: a key with which an outside agent reaches the tenant
// over MCP or REST, and AgentAccessGrantEvent: what happened to it. The key
// itself never appears: it lives in a secret slot, and records show only a
// short fingerprint.
import * as v from 'valibot';
import { RiskClass } from './enums';
import {
  AgentAccessGrantEventId,
  AgentAccessGrantId,
  PersonId,
  SecretSlotRef,
  TenantId,
} from './ids';
import { DateTime, Text1, UuidString, listField, nullableField } from './primitives';

export const AccessType = v.picklist(['mcp', 'rest', 'mcp_rest', 'signed_webhook']);
export type AccessType = v.InferOutput<typeof AccessType>;

export const TenantScope = v.picklist(['workspace', 'bitacora_rh', 'field_core', 'read_global']);
export type TenantScope = v.InferOutput<typeof TenantScope>;

export const GrantValidity = v.picklist(['24h', '7d', '30d', 'manual_rotation']);
export type GrantValidity = v.InferOutput<typeof GrantValidity>;

export const GrantStatus = v.picklist(['active', 'revoked']);
export type GrantStatus = v.InferOutput<typeof GrantStatus>;

/** Any string a standard URL parser accepts without a base, whatever its scheme. */
export const AbsoluteUrl = v.pipe(v.string(), v.url('expected an absolute URL'));

export const AgentAccessGrant = v.strictObject({
  id: AgentAccessGrantId,
  tenant_id: TenantId,
  name: Text1,
  access_type: AccessType,
  tenant_scope: listField(TenantScope),
  /** Operation-style names such as `work_item.read`. */
  permissions: listField(Text1),
  risk_class: RiskClass,
  validity: GrantValidity,
  expires_at: nullableField(DateTime),
  secret_slot_ref: SecretSlotRef,
  /** Shown in place of the key, e.g. "last4:" and the key's last four characters. */
  key_fingerprint: Text1,
  mcp_url: nullableField(AbsoluteUrl),
  rest_base: nullableField(AbsoluteUrl),
  status: v.optional(GrantStatus, 'active'),
  created_by: PersonId,
  created_at: DateTime,
  revoked_at: nullableField(DateTime),
});
export type AgentAccessGrant = v.InferOutput<typeof AgentAccessGrant>;

export const AgentAccessGrantEvent = v.strictObject({
  id: AgentAccessGrantEventId,
  tenant_id: TenantId,
  grant_id: AgentAccessGrantId,
  event: v.picklist(['created', 'revoked', 'validated', 'rejected']),
  actor_id: UuidString,
  note: nullableField(v.string()),
  created_at: DateTime,
});
export type AgentAccessGrantEvent = v.InferOutput<typeof AgentAccessGrantEvent>;

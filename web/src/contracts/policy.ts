// Actor and PolicyRequest: the question put to the platform's policy (may
// this actor perform this action on this tenant's resource?). The backend
// evaluates it; the page only holds the shapes.
import * as v from 'valibot';
import { ActorKind, AgentName, RiskClass } from './enums';
import { TenantId } from './ids';
import { Text1, UuidString, listField, nullableField } from './primitives';

export const Actor = v.object({
  id: UuidString,
  kind: ActorKind,
  agent: nullableField(AgentName),
  tenant_id: TenantId,
  roles: listField(v.string()),
});
export type Actor = v.InferOutput<typeof Actor>;

export const PolicyRequest = v.object({
  action: Text1,
  risk_class: RiskClass,
  actor: Actor,
  resource_tenant_id: TenantId,
});
export type PolicyRequest = v.InferOutput<typeof PolicyRequest>;

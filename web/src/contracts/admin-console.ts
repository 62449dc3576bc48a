// AdminConsoleSnapshot: the read-only picture of a tenant's organisation
// that the admin console shows (counts, the area tree, roles with their
// actions, memberships). Every record here is strict: the console shows
// exactly what was declared, nothing else.
import * as v from 'valibot';
import { AreaId, PersonId, TenantId } from './ids';
import { MembershipStatus } from './membership';
import { DateTime, NonNegativeInteger, Text1, listField, nullableField } from './primitives';

export const AreaTreeNode = v.strictObject({
  id: AreaId,
  name: Text1,
  parent_area_id: nullableField(AreaId),
});
export type AreaTreeNode = v.InferOutput<typeof AreaTreeNode>;

export const OrgSummary = v.strictObject({
  areas: NonNegativeInteger,
  teams: NonNegativeInteger,
  positions: NonNegativeInteger,
  persons: NonNegativeInteger,
  memberships: NonNegativeInteger,
  area_tree: listField(AreaTreeNode),
});
export type OrgSummary = v.InferOutput<typeof OrgSummary>;

export const RolePermissions = v.strictObject({
  role: Text1,
  actions: listField(Text1),
});
export type RolePermissions = v.InferOutput<typeof RolePermissions>;

export const MembershipSummary = v.strictObject({
  person_id: PersonId,
  roles: listField(v.string()),
  status: MembershipStatus,
});
export type MembershipSummary = v.InferOutput<typeof MembershipSummary>;

export const AdminConsoleSnapshot = v.strictObject({
  tenant_id: TenantId,
  org: OrgSummary,
  roles: listField(RolePermissions),
  memberships: listField(MembershipSummary),
  generated_at: DateTime,
});
export type AdminConsoleSnapshot = v.InferOutput<typeof AdminConsoleSnapshot>;

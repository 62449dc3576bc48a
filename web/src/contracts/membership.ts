// Membership: a person's membership in a tenant, with its status and free
// role names; and TenantRole, the platform's named tenant roles.
import * as v from 'valibot';
import { MembershipId, PersonId, TenantId } from './ids';
import { DateTime, listField } from './primitives';

export const MembershipStatus = v.picklist(['active', 'suspended', 'invited']);
export type MembershipStatus = v.InferOutput<typeof MembershipStatus>;

// The named roles, lowest first. Membership roles are free strings and are
// not restricted to these (field staff carry "field_operator", for example).
export const TenantRole = v.picklist([
  'empleado',
  'supervisor',
  'gerente',
  'director',
  'admin_tenant',
  'owner',
]);
export type TenantRole = v.InferOutput<typeof TenantRole>;

export const Membership = v.object({
  id: MembershipId,
  tenant_id: TenantId,
  person_id: PersonId,
  roles: listField(v.string()),
  status: v.optional(MembershipStatus, 'active'),
  created_at: DateTime,
});
export type Membership = v.InferOutput<typeof Membership>;

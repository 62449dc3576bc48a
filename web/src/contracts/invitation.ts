// Invitation: an e-mail invitation to join the tenant with pre-assigned
// roles. Only the token's fingerprint is kept; the token itself is sent to
// the invitee and never stored in the record.
import * as v from 'valibot';
import { AreaId, InvitationId, TenantId } from './ids';
import { DateTime, Email, Text1, UuidString, nullableField } from './primitives';

export const InvitationStatus = v.picklist(['pending', 'accepted', 'expired', 'revoked']);
export type InvitationStatus = v.InferOutput<typeof InvitationStatus>;

export const Invitation = v.strictObject({
  id: InvitationId,
  tenant_id: TenantId,
  email: Email,
  token_fingerprint: Text1,
  pre_assigned_roles: v.array(Text1),
  pre_assigned_area_id: nullableField(AreaId),
  status: InvitationStatus,
  expires_at: DateTime,
  created_by: UuidString,
  created_at: DateTime,
  accepted_at: nullableField(DateTime),
  revoked_at: nullableField(DateTime),
});
export type Invitation = v.InferOutput<typeof Invitation>;

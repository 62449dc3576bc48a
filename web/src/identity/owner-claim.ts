// The owner claim: binds the signed-in owner to a tenant, creating the
// tenant when needed, with a direct bearer request to the backend.
//
// Answers an Outcome; a failure's code is one of: `backend_url_required`,
// `company_name_required`, `owner_name_required` (checked in that order),
// "tavimek_owner_claim_auth_token_required" (no token in session storage),
// `tavimek_owner_claim_failed:<error or status_N>` (a failure status),
// "tavimek_owner_claim_invalid_response" (a success of the wrong shape),
// `tavimek_owner_claim_<timeout|unreachable|cancelled>` (no answer within
// the request client's time limit, a backend that cannot be reached, or the
// caller's signal aborted the claim).
//
// Nothing is persisted unless the answer has the full shape and the claim
// was not cancelled; then the backend address is persisted first and, after
// it, the claimed tenant id, which the request client sends from then on.
// The token is only ever read from session storage and put in the
// authorization header.
import type { OwnerClaimRequest } from '../backend';
import { OWNER_CLAIM_PATH } from '../backend';
import type { SessionSecretStore } from '../storage';
import { readSessionValue, SESSION_KEYS, sessionSecretClient } from '../storage';
import { allOf } from '../outcome/combine';
import type { Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';
import type { Transport } from './auth-http';
import {
  cancelled,
  fetchTransport,
  isRecord,
  isSuccessStatus,
  optionalText,
  requireBaseUrl,
  requireText,
  sendRequest,
} from './auth-http';
import { persistAuthValue } from './auth-settings';

const CODE_PREFIX = 'tavimek_owner_claim';
export const CLAIM_TOKEN_REQUIRED = 'tavimek_owner_claim_auth_token_required';
export const CLAIM_INVALID_RESPONSE = 'tavimek_owner_claim_invalid_response';

export interface OwnerClaimInput {
  readonly backendUrl: string;
  readonly companyName: string;
  readonly ownerName: string;
  readonly positionTitle: string;
  readonly desiredSlug?: string | null;
}

export interface OwnerClaimResult {
  readonly createdTenant: boolean;
  readonly membershipId: string;
  readonly membershipStatus: 'active';
  readonly permissionRoles: readonly string[];
  readonly personId: string;
  readonly positionTitle: string | null;
  readonly tenantId: string;
  readonly tenantSlug: string;
}

// An id of nothing but spaces is no id: persisting it would remove the
// stored tenant instead of naming the claimed one.
function idText(value: unknown): value is string {
  return typeof value === 'string' && value.trim() !== '';
}

function claimOf(body: unknown): Outcome<OwnerClaimResult> {
  if (!isRecord(body)) return failure(CLAIM_INVALID_RESPONSE);
  const { tenant_id, tenant_slug, person_id, membership_id, membership_status } = body;
  const roles = body.permission_roles;
  if (
    !idText(tenant_id) ||
    !idText(tenant_slug) ||
    !idText(person_id) ||
    !idText(membership_id) ||
    membership_status !== 'active' ||
    !Array.isArray(roles)
  ) {
    return failure(CLAIM_INVALID_RESPONSE);
  }
  return success({
    createdTenant: body.created_tenant === true,
    membershipId: membership_id,
    membershipStatus: 'active',
    permissionRoles: roles.filter((role): role is string => typeof role === 'string'),
    personId: person_id,
    positionTitle: typeof body.position_title === 'string' ? body.position_title : null,
    tenantId: tenant_id,
    tenantSlug: tenant_slug,
  });
}

/**
 * Claims (or creates) the owner's tenant and keeps its id as the session's
 * tenant. Once `signal` has aborted, nothing more is kept.
 */
export async function claimOwner(
  input: OwnerClaimInput,
  transport: Transport = fetchTransport,
  store: SessionSecretStore = sessionSecretClient,
  signal?: AbortSignal,
): Promise<Outcome<OwnerClaimResult>> {
  const checked = allOf({
    backendUrl: requireBaseUrl(input.backendUrl, 'backend_url'),
    companyName: requireText(input.companyName, 'company_name'),
    ownerName: requireText(input.ownerName, 'owner_name'),
  });
  if (!checked.ok) return checked;
  const { backendUrl, companyName, ownerName } = checked.value;
  const positionTitle = optionalText(input.positionTitle);
  const desiredSlug = optionalText(input.desiredSlug);

  const token = readSessionValue(SESSION_KEYS.authToken);
  if (token === null) return failure(CLAIM_TOKEN_REQUIRED);

  const payload: OwnerClaimRequest = {
    company_name: companyName,
    desired_slug: desiredSlug,
    owner_full_name: ownerName,
    position_title: positionTitle,
  };
  const answer = await sendRequest(
    CODE_PREFIX,
    transport,
    `${backendUrl}${OWNER_CLAIM_PATH}`,
    {
      headers: {
        accept: 'application/json',
        authorization: `Bearer ${token}`,
        'content-type': 'application/json',
      },
      body: JSON.stringify(payload),
    },
    signal,
  );
  if (!answer.ok) return answer;
  const { status, body } = answer.value;
  if (!isSuccessStatus(status)) {
    const error = isRecord(body) ? body.error : undefined;
    const detail = typeof error === 'string' ? error : `status_${status}`;
    return failure(`${CODE_PREFIX}_failed:${detail}`, undefined, status);
  }
  const claim = claimOf(body);
  if (!claim.ok) return claim;
  if (signal?.aborted) return cancelled(CODE_PREFIX);
  await persistAuthValue('backendUrl', backendUrl, store);
  // The address's keychain write takes a moment; a sign-out in between
  // must not be followed by a tenant the screen no longer shows.
  if (signal?.aborted) return cancelled(CODE_PREFIX);
  await persistAuthValue('tenantId', claim.value.tenantId, store);
  return claim;
}

// What the page relies on of the platform backend: the operations it calls,
// the envelope of the answers read through the request client, and the
// members of each payload that callers read. Everything else in an answer is
// the backend's own business and is ignored.
//
// Payload types describe what a caller may find, not what it may assume:
// every member is optional and callers check its type before use.
import type { BackendMode } from './source-health';

export type BackendMethod = 'GET' | 'POST' | 'PATCH';

/** Session probe of the frame. */
export const SESSION_PATH = '/v1/session';
/** Activation session: GET reads it, POST starts or continues it. */
export const ACTIVATION_SESSION_PATH = '/v1/activation/session';
/** Owner claim: a direct bearer request, not sent through the request client. */
export const OWNER_CLAIM_PATH = '/v1/activation/owner:claim';
/** Chat turns. */
export const TURNS_PATH = '/v1/turns';

/**
 * An answer read through the request client. A 2xx status means success; the
 * payload is `value` when the body is an object that has that member (even
 * null), else the whole body. `source_health` may sit at the top, under
 * `value`, or under `value.message`, `value.trace`, `value.connector` or
 * `value.session`. A failure may carry an `error` text.
 */
export interface BackendEnvelope {
  readonly value?: unknown;
  readonly mode?: BackendMode;
  readonly source_health?: unknown;
  readonly error?: string;
}

/** Payload of GET /v1/session. */
export interface SessionPayload {
  /** "missing" when the actor has no membership in the tenant. */
  readonly membership_status?: string;
  readonly roles?: readonly string[];
  readonly pilot_readiness?: {
    readonly field_families_count?: number;
    readonly registration_points_count?: number;
  };
}

/** Body of POST /v1/activation/session. */
export interface ActivationSessionRequest {
  readonly current_stage: string;
  readonly desired_outcome: string;
  readonly status: string;
  readonly company_context_summary: string;
}

/** Body of POST /v1/activation/owner:claim. */
export interface OwnerClaimRequest {
  readonly company_name: string;
  readonly desired_slug: string;
  readonly owner_full_name: string;
  readonly position_title: string;
}

/** Success answer of POST /v1/activation/owner:claim; a failure carries `error`. */
export interface OwnerClaimAnswer {
  readonly tenant_id?: string;
  readonly tenant_slug?: string;
  readonly person_id?: string;
  readonly membership_id?: string;
  readonly membership_status?: string;
  readonly permission_roles?: readonly string[];
  readonly error?: string;
}

/** Payload of POST /v1/turns, as far as the chat reads it. */
export interface TurnAnswerPayload {
  readonly message?: { readonly body?: string | null; readonly source_health?: unknown };
  readonly trace?: { readonly source_health?: unknown; readonly fallback_debt?: unknown };
}

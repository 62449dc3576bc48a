// What the page relies on of the platform backend: the operations it calls
// (their paths, written here once for every caller) and the request bodies
// it sends. Answers are read defensively where they arrive: every member a
// caller reads is checked for its type there, and the rest of an answer is
// the backend's own business.
export type BackendMethod = 'GET' | 'POST' | 'PATCH';

/** Session probe of the frame. */
export const SESSION_PATH = '/v1/session';
/** Activation session: GET reads it, POST starts or continues it. */
export const ACTIVATION_SESSION_PATH = '/v1/activation/session';
/** Owner claim: a direct bearer request, not sent through the request client. */
export const OWNER_CLAIM_PATH = '/v1/activation/owner:claim';
/** Chat turns. */
export const TURNS_PATH = '/v1/turns';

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
  readonly desired_slug: string | null;
  readonly owner_full_name: string;
  readonly position_title: string | null;
}

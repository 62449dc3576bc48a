// What the identity requests share: the HTTP transport they are sent with,
// sending one request under a time limit and reading its answer as JSON, and
// the input checks whose failures are the `<field>_required` codes the
// Welcome screen shows.
//
// These requests (auth service, owner claim) do not go through the backend
// request client: they carry no tenant or actor header. They do share its
// time limit, so a service that never answers cannot hold the screen busy.
// `sendRequest` fails, for an operation whose codes start with `<prefix>`,
// with `<prefix>_timeout`, `<prefix>_redirect_refused` (never followed, as
// it would carry the password, the public key or the token to wherever it
// points), `<prefix>_unreachable` (the engine's own text, "Failed to fetch"
// or "Load failed", is kept only as the failure's detail) and
// `<prefix>_cancelled` (the caller's signal aborted it); see
// ../outcome/timed-request.
import { normaliseBaseUrl as stripTrailingSlashes, resolveBackendConfig } from '../backend/config';
import type { Failure, Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';
import type { Transport } from '../outcome/timed-request';
import { timedRequest } from '../outcome/timed-request';

export type { Transport, TransportResponse } from '../outcome/timed-request';
export { fetchTransport, isSuccessStatus } from '../outcome/timed-request';

export interface Answer {
  readonly status: number;
  /** The body as JSON; null when empty or not JSON. */
  readonly body: unknown;
}

/**
 * Sends one POST and reads its answer under the backend request client's
 * time limit (8 s unless the build sets another), which covers sending,
 * waiting and reading the body. Failure codes: see the module's opening.
 */
export async function sendRequest(
  prefix: string,
  transport: Transport,
  url: string,
  request: { readonly headers: Record<string, string>; readonly body: string },
  signal?: AbortSignal,
): Promise<Outcome<Answer>> {
  const answer = await timedRequest(
    url,
    { method: 'POST', ...request },
    { prefix, timeoutMs: resolveBackendConfig().timeoutMs, signal, transport },
  );
  if (!answer.ok) return answer;
  const { status, json } = answer.value;
  return success({ status, body: json.kind === 'json' ? json.value : null });
}

/** The failure of an operation the caller's signal aborted. */
export function cancelled(prefix: string): Failure {
  return failure(`${prefix}_cancelled`);
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The trimmed text, or a failure `<field>_required` when it is blank. */
export function requireText(value: unknown, field: string): Outcome<string> {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  return trimmed ? success(trimmed) : failure(`${field}_required`);
}

/** The trimmed text with every trailing "/" removed ("" when nothing is left). */
export function normaliseBaseUrl(value: unknown): string {
  return stripTrailingSlashes(typeof value === 'string' ? value : null) ?? '';
}

/**
 * A required base address, normalised. An address made only of slashes is
 * as blank as an empty one: appending a path to nothing would send the
 * request to the page's own origin.
 */
export function requireBaseUrl(value: unknown, field: string): Outcome<string> {
  return requireText(normaliseBaseUrl(value), field);
}

/**
 * The password exactly as typed: leading and trailing spaces belong to it
 * (an account made elsewhere with them could not sign in otherwise). Only
 * an empty one fails, with `password_required`.
 */
export function requirePassword(value: unknown): Outcome<string> {
  return typeof value === 'string' && value !== '' ? success(value) : failure('password_required');
}

/** The trimmed text, or null when absent or blank. */
export function optionalText(value: unknown): string | null {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  return trimmed ? trimmed : null;
}

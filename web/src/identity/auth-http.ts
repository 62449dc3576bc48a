// What the identity requests share: the HTTP transport they are sent with,
// sending one request under a time limit and reading its answer as JSON, and
// the input checks whose failures are the `<field>_required` codes the
// Welcome screen shows.
//
// These requests (auth service, owner claim) do not go through the backend
// request client: they carry no tenant or actor header. They do share its
// time limit, so a service that never answers cannot hold the screen busy.
// `sendRequest` raises, for an operation whose codes start with `<prefix>`:
// `<prefix>_timeout` (no complete answer within the limit),
// `<prefix>_redirect_refused` (the server answered with a redirect: never
// followed, as it would carry the password, the public key or the token to
// wherever it points; see `isRedirect`),
// `<prefix>_unreachable` (the transport failed: offline, refused, DNS; the
// engine's own text, "Failed to fetch" or "Load failed", is kept only as the
// error's cause) and `<prefix>_cancelled` (the caller's signal aborted it).
import {
  isRedirect,
  normaliseBaseUrl as stripTrailingSlashes,
  resolveBackendConfig,
} from '../backend';

/** The part of an HTTP answer the identity requests read. */
export interface TransportResponse {
  readonly status: number;
  /** The fetch answer's type; "opaqueredirect" for a redirect not followed. */
  readonly type?: string;
  text(): Promise<string>;
}

export interface TransportRequest {
  readonly method: 'POST';
  readonly headers: Record<string, string>;
  readonly body: string;
  readonly signal?: AbortSignal;
}

/** Sends one request; a failure to reach the server rejects with the transport's own error. */
export type Transport = (url: string, request: TransportRequest) => Promise<TransportResponse>;

/** The web view's own fetch, looked up at call time; it follows no redirect. */
export const fetchTransport: Transport = (url, request) =>
  fetch(url, { ...request, redirect: 'manual' });

export function isSuccessStatus(status: number): boolean {
  return status >= 200 && status <= 299;
}

// An empty body or one that is not JSON reads as null.
function parseJson(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

export interface Answer {
  readonly status: number;
  /** The body as JSON; null when empty or not JSON. */
  readonly body: unknown;
}

// Settles only by rejecting, when `signal` aborts: racing it against the
// transport keeps the limit even for a transport that ignores the signal.
function abortion(signal: AbortSignal): Promise<never> {
  return new Promise((_, reject) => {
    if (signal.aborted) reject(signal.reason);
    else signal.addEventListener('abort', () => reject(signal.reason), { once: true });
  });
}

/**
 * Sends one request and reads its answer under the backend request client's
 * time limit (8 s unless the build sets another), which covers sending,
 * waiting and reading the body. Failure codes: see the module's opening.
 */
export async function sendRequest(
  prefix: string,
  transport: Transport,
  url: string,
  request: Omit<TransportRequest, 'signal'>,
  signal?: AbortSignal,
): Promise<Answer> {
  if (signal?.aborted) throw new Error(`${prefix}_cancelled`);
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, resolveBackendConfig().timeoutMs);
  const cancel = () => controller.abort();
  signal?.addEventListener('abort', cancel, { once: true });
  const stop = abortion(controller.signal);
  let redirected = false;
  try {
    const response = await Promise.race([
      transport(url, { ...request, signal: controller.signal }),
      stop,
    ]);
    if (isRedirect(response)) {
      redirected = true;
      controller.abort();
      throw new Error(`${prefix}_redirect_refused`);
    }
    const text = await Promise.race([response.text(), stop]);
    return { status: response.status, body: parseJson(text) };
  } catch (cause) {
    if (redirected) throw cause;
    const reason = timedOut ? 'timeout' : signal?.aborted ? 'cancelled' : 'unreachable';
    throw new Error(`${prefix}_${reason}`, { cause });
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener('abort', cancel);
  }
}

/** Fails with `<prefix>_cancelled` once the caller's signal has aborted. */
export function throwIfCancelled(prefix: string, signal: AbortSignal | undefined): void {
  if (signal?.aborted) throw new Error(`${prefix}_cancelled`);
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The trimmed text, or a failure with the message `<field>_required` when it is blank. */
export function requireText(value: unknown, field: string): string {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  if (!trimmed) throw new Error(`${field}_required`);
  return trimmed;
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
export function requireBaseUrl(value: unknown, field: string): string {
  return requireText(normaliseBaseUrl(value), field);
}

/**
 * The password exactly as typed: leading and trailing spaces belong to it
 * (an account made elsewhere with them could not sign in otherwise). Only
 * an empty one fails, with `password_required`.
 */
export function requirePassword(value: unknown): string {
  if (typeof value !== 'string' || value === '') throw new Error('password_required');
  return value;
}

/** The trimmed text, or null when absent or blank. */
export function optionalText(value: unknown): string | null {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  return trimmed ? trimmed : null;
}

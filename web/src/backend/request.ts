// The one request operation for the platform backend.
//
// `backendRequest` never throws and never rejects: every outcome is a
// `BackendResult`. Without a base address it answers at once, with no network
// traffic ("backend_url_not_configured", read state "pending"). Otherwise it
// sends one JSON request with the identity headers, bounded by a time-out
// that covers sending, waiting and reading the body, without retry. Nothing
// is served from or kept in the HTTP cache: every answer is the backend's
// reading of now, and a cached one would pass stale data off as fresh.
//
// Error codes in `error`:
// - "backend_url_not_configured": no address (status null, read state "pending");
// - the body's `error` text (when not blank), else "http_" + status: a non-2xx answer;
// - "backend_invalid_json": a 2xx answer whose body is neither empty nor JSON;
// - "backend_invalid_payload": a 2xx answer whose body is a bare JSON text,
//   number or boolean (status null);
// - "backend_timeout": the time-out fired (status null);
// - "backend_redirect_refused": the backend answered with a redirect, which
//   is never followed (status null; see `isRedirect`);
// - otherwise the transport's own message (network failure; status null).
import type { BackendConfig } from './config';
import { normaliseBaseUrl, normaliseTimeout, resolveBackendConfig } from './config';
import type { BackendMethod } from './contract';
import type { BackendMode, SourceHealthRecord } from './source-health';
import { findSourceHealth, isBackendMode, makeSourceHealth, resolveMode } from './source-health';

export const BACKEND_URL_NOT_CONFIGURED = 'backend_url_not_configured';
export const BACKEND_TIMEOUT = 'backend_timeout';
export const BACKEND_INVALID_JSON = 'backend_invalid_json';
export const BACKEND_INVALID_PAYLOAD = 'backend_invalid_payload';
export const BACKEND_REDIRECT_REFUSED = 'backend_redirect_refused';

const REDIRECT_STATUSES: ReadonlySet<number> = new Set([301, 302, 303, 307, 308]);

/**
 * Whether an answer fetched with `redirect: 'manual'` is a redirect. A
 * browser hides the redirect (type "opaqueredirect", status 0, no Location);
 * other engines hand over the 3xx answer itself. Either way the page does
 * not follow it: a redirect to another server would show that server's data
 * as the configured one's and carry the tenant header, the token and, for a
 * 307 or 308, the request's body there. Not knowing where it leads (the
 * browser does not say), the page follows none.
 */
export function isRedirect(response: { readonly status: number; readonly type?: string }): boolean {
  return response.type === 'opaqueredirect' || REDIRECT_STATUSES.has(response.status);
}

export interface BackendRequestOptions {
  readonly method: BackendMethod;
  /** Any JSON value; absent means no body (and no content-type header). */
  readonly body?: unknown;
}

interface ResultBase {
  /** Effective mode of the data. */
  readonly mode: BackendMode;
  /** The mode the answer declared; "fixture" when it declared none. */
  readonly responseMode: BackendMode;
  readonly sourceHealth: SourceHealthRecord;
}

export interface BackendSuccess extends ResultBase {
  readonly ok: true;
  readonly data: unknown;
  readonly readState: 'ready' | 'empty';
  readonly status: number;
}

export interface BackendFailure extends ResultBase {
  readonly ok: false;
  readonly error: string;
  readonly readState: 'error' | 'pending';
  /** Null when no answer was received (or none could be read). */
  readonly status: number | null;
}

export type BackendResult = BackendSuccess | BackendFailure;

/** The answer when no backend address is configured: no request is made. */
export function notConfigured(): BackendFailure {
  return {
    ok: false,
    error: BACKEND_URL_NOT_CONFIGURED,
    mode: 'fixture',
    readState: 'pending',
    responseMode: 'fixture',
    sourceHealth: makeSourceHealth('disconnected'),
    status: null,
  };
}

function unreached(error: string): BackendFailure {
  return {
    ok: false,
    error,
    mode: 'fixture',
    readState: 'error',
    responseMode: 'fixture',
    sourceHealth: makeSourceHealth('error'),
    status: null,
  };
}

function messageOf(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return 'backend_request_failed';
}

function headersFor(config: BackendConfig, hasBody: boolean): Record<string, string> {
  const headers: Record<string, string> = { accept: 'application/json' };
  if (hasBody) headers['content-type'] = 'application/json';
  if (config.authToken) headers.authorization = `Bearer ${config.authToken}`;
  if (config.tenantId) headers['x-tenant-id'] = config.tenantId;
  if (config.actorId) headers['x-actor-id'] = config.actorId;
  return headers;
}

// An empty body reads as null; `undefined` marks a body that is not JSON.
function parseBody(text: string): unknown {
  if (!text.trim()) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

// The answer's own `error` text when it gives one, else "http_" + status.
function errorOfAnswer(body: unknown, status: number): string {
  const error = isObject(body) ? body.error : undefined;
  return typeof error === 'string' && error.trim() ? error : `http_${status}`;
}

/**
 * Sends `options.method` to the base address followed by `path` (unchanged)
 * and returns what came back. `config` defaults to `resolveBackendConfig()`
 * at the moment of the call.
 */
export async function backendRequest(
  path: string,
  options: BackendRequestOptions,
  config?: BackendConfig,
): Promise<BackendResult> {
  let resolved: BackendConfig;
  try {
    resolved = config ?? resolveBackendConfig();
  } catch (error) {
    return unreached(messageOf(error));
  }
  const baseUrl = normaliseBaseUrl(resolved.baseUrl);
  if (baseUrl === null) return notConfigured();

  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, normaliseTimeout(resolved.timeoutMs));

  try {
    const hasBody = options.body !== undefined;
    const response = await fetch(`${baseUrl}${path}`, {
      method: options.method,
      headers: headersFor(resolved, hasBody),
      body: hasBody ? JSON.stringify(options.body) : undefined,
      cache: 'no-store',
      redirect: 'manual',
      signal: controller.signal,
    });
    if (isRedirect(response)) {
      void response.body?.cancel().catch(() => undefined);
      return unreached(BACKEND_REDIRECT_REFUSED);
    }
    // Reading the body stays under the same timer and signal.
    const parsed = parseBody(await response.text());
    const body = parsed === undefined ? null : parsed;
    const status = response.status;
    const declared = isObject(body) ? body.mode : undefined;
    const responseMode: BackendMode = isBackendMode(declared) ? declared : 'fixture';
    const health = findSourceHealth(body) ?? resolved.requestSourceHealth;
    const mode = resolveMode(responseMode, health);
    const success = status >= 200 && status <= 299;

    if (!success || parsed === undefined) {
      return {
        ok: false,
        error: success ? BACKEND_INVALID_JSON : errorOfAnswer(body, status),
        mode,
        readState: 'error',
        responseMode,
        sourceHealth: makeSourceHealth('error'),
        status,
      };
    }
    // A success body must be an object, an array or null for the envelope
    // to apply; a bare text, number or boolean cannot be unwrapped.
    if (body !== null && !isObject(body)) return unreached(BACKEND_INVALID_PAYLOAD);
    const data = body !== null && Object.hasOwn(body, 'value') ? body.value : body;
    const empty = data === null || (Array.isArray(data) && data.length === 0);
    return {
      ok: true,
      data,
      mode,
      readState: empty ? 'empty' : 'ready',
      responseMode,
      sourceHealth: health,
      status,
    };
  } catch (error) {
    return unreached(timedOut ? BACKEND_TIMEOUT : messageOf(error));
  } finally {
    clearTimeout(timer);
  }
}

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
// A failure is a `Failure` (../outcome) with the reading's mode and health
// beside it; its `code` is one of:
// - "backend_url_not_configured": no address (no status, read state "pending");
// - the body's `error` text (when not blank), else "http_" + status: a non-2xx answer;
// - "backend_invalid_json": a 2xx answer whose body is neither empty nor JSON;
// - "backend_invalid_payload": a 2xx answer whose body is a bare JSON text,
//   number or boolean (no status);
// - "backend_timeout": the time-out fired (no status);
// - "backend_redirect_refused": the backend answered with a redirect, which
//   is never followed (no status; see `isRedirect` in ../outcome/timed-request);
// - otherwise the transport's own message (network failure; no status).
import type { Failure } from '../outcome/outcome';
import { isSuccessStatus, timedRequest } from '../outcome/timed-request';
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
const BACKEND_UNREACHABLE = 'backend_unreachable';
const BACKEND_REQUEST_FAILED = 'backend_request_failed';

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

export interface BackendFailure extends ResultBase, Failure {
  readonly readState: 'error' | 'pending';
  /** Absent when no answer was received (or none could be read). */
  readonly status?: number;
}

export type BackendResult = BackendSuccess | BackendFailure;

/** The answer when no backend address is configured: no request is made. */
export function notConfigured(): BackendFailure {
  return {
    ok: false,
    code: BACKEND_URL_NOT_CONFIGURED,
    mode: 'fixture',
    readState: 'pending',
    responseMode: 'fixture',
    sourceHealth: makeSourceHealth('disconnected'),
  };
}

function unreached(code: string): BackendFailure {
  return {
    ok: false,
    code,
    mode: 'fixture',
    readState: 'error',
    responseMode: 'fixture',
    sourceHealth: makeSourceHealth('error'),
  };
}

function messageOf(error: unknown): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return BACKEND_REQUEST_FAILED;
}

function headersFor(config: BackendConfig, hasBody: boolean): Record<string, string> {
  const headers: Record<string, string> = { accept: 'application/json' };
  if (hasBody) headers['content-type'] = 'application/json';
  if (config.authToken) headers.authorization = `Bearer ${config.authToken}`;
  if (config.tenantId) headers['x-tenant-id'] = config.tenantId;
  if (config.actorId) headers['x-actor-id'] = config.actorId;
  return headers;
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

  let body: string | undefined;
  try {
    body = options.body === undefined ? undefined : JSON.stringify(options.body);
  } catch (error) {
    return unreached(messageOf(error));
  }
  const answer = await timedRequest(
    `${baseUrl}${path}`,
    {
      method: options.method,
      headers: headersFor(resolved, body !== undefined),
      body,
      cache: 'no-store',
    },
    { prefix: 'backend', timeoutMs: normaliseTimeout(resolved.timeoutMs) },
  );
  if (!answer.ok) {
    // The transport's own words stand for a failure to reach the backend.
    const unreachable = answer.code === BACKEND_UNREACHABLE;
    return unreached(unreachable ? (answer.detail ?? BACKEND_REQUEST_FAILED) : answer.code);
  }
  const { status, json } = answer.value;
  const data = json.kind === 'json' ? json.value : null;
  const declared = isObject(data) ? data.mode : undefined;
  const responseMode: BackendMode = isBackendMode(declared) ? declared : 'fixture';
  const health = findSourceHealth(data) ?? resolved.requestSourceHealth;
  const mode = resolveMode(responseMode, health);

  if (!isSuccessStatus(status) || json.kind === 'invalid') {
    return {
      ok: false,
      code: isSuccessStatus(status) ? BACKEND_INVALID_JSON : errorOfAnswer(data, status),
      mode,
      readState: 'error',
      responseMode,
      sourceHealth: makeSourceHealth('error'),
      status,
    };
  }
  // A success body must be an object, an array or null for the envelope
  // to apply; a bare text, number or boolean cannot be unwrapped.
  if (data !== null && !isObject(data)) return unreached(BACKEND_INVALID_PAYLOAD);
  const value = data !== null && Object.hasOwn(data, 'value') ? data.value : data;
  const empty = value === null || (Array.isArray(value) && value.length === 0);
  return {
    ok: true,
    data: value,
    mode,
    readState: empty ? 'empty' : 'ready',
    responseMode,
    sourceHealth: health,
    status,
  };
}

// The page's one way to send an HTTP request to a service: one attempt,
// under a time limit that covers sending, waiting and reading the body,
// answering an Outcome and never rejecting.
//
// A failure's code is the caller's prefix followed by why no answer could
// be used:
// - `<prefix>_timeout`: no complete answer within the limit;
// - `<prefix>_cancelled`: the caller's signal aborted the request;
// - `<prefix>_redirect_refused`: the server answered with a redirect, which
//   is not followed (see `isRedirect`); only with `redirect: 'manual'`;
// - `<prefix>_response_too_large`: the body passed `maxBytes`;
// - `<prefix>_unreachable`: the transport failed (offline, refused, DNS, an
//   address that is not one); the engine's own words ("Failed to fetch")
//   are kept as the failure's detail, for callers whose code is that text.
// Any status is an answer: the caller decides what a 404 means.
import type { Outcome } from './outcome';
import { failure, success } from './outcome';

/** The part of an HTTP answer this module reads; a fetch Response is one. */
export interface TransportResponse {
  readonly status: number;
  /** The fetch answer's type; "opaqueredirect" for a redirect not followed. */
  readonly type?: string;
  readonly headers?: { get(name: string): string | null };
  readonly body?: ReadableStream<Uint8Array> | null;
  text(): Promise<string>;
}

export interface TransportRequest {
  readonly method: string;
  readonly headers: Record<string, string>;
  readonly body?: string;
  readonly cache?: RequestCache;
  readonly redirect: RequestRedirect;
  readonly signal: AbortSignal;
}

/** Sends one request; a failure to reach the server rejects with the transport's own error. */
export type Transport = (url: string, request: TransportRequest) => Promise<TransportResponse>;

/** The web view's own fetch, looked up at call time. */
export const fetchTransport: Transport = (url, request) => fetch(url, request);

const REDIRECT_STATUSES: ReadonlySet<number> = new Set([301, 302, 303, 307, 308]);

/**
 * Whether an answer fetched with `redirect: 'manual'` is a redirect. A
 * browser hides the redirect (type "opaqueredirect", status 0, no Location);
 * other engines hand over the 3xx answer itself. Either way the page does
 * not follow it: a redirect to another server would show that server's data
 * as the configured one's and carry the request's headers (a token, a key)
 * and, for a 307 or 308, its body there. Not knowing where it leads (the
 * browser does not say), the page follows none.
 */
export function isRedirect(response: { readonly status: number; readonly type?: string }): boolean {
  return response.type === 'opaqueredirect' || REDIRECT_STATUSES.has(response.status);
}

/** The body read as JSON. */
export type JsonBody =
  | { readonly kind: 'json'; readonly value: unknown }
  | { readonly kind: 'empty' }
  /** `message` is the parser's own. */
  | { readonly kind: 'invalid'; readonly message: string };

export interface HttpAnswer {
  readonly status: number;
  readonly json: JsonBody;
}

export interface TimedRequest {
  readonly method: string;
  readonly headers: Record<string, string>;
  readonly body?: string;
  readonly cache?: RequestCache;
}

export interface TimedRequestOptions {
  /** Code prefix of every failure. */
  readonly prefix: string;
  readonly timeoutMs: number;
  /** Aborts the request; it then fails with `<prefix>_cancelled`. */
  readonly signal?: AbortSignal;
  /** "manual" (the default) refuses a redirect; "follow" lets the engine follow it. */
  readonly redirect?: 'manual' | 'follow';
  /** Largest body read; a larger one fails with `<prefix>_response_too_large`. */
  readonly maxBytes?: number;
  /** When true, an answer outside 2xx is returned without reading its body. */
  readonly skipFailureBody?: boolean;
  readonly transport?: Transport;
}

export const isSuccessStatus = (status: number): boolean => status >= 200 && status <= 299;

class TooLarge {}

function readJson(text: string): JsonBody {
  if (!text.trim()) return { kind: 'empty' };
  try {
    return { kind: 'json', value: JSON.parse(text) as unknown };
  } catch (error) {
    return { kind: 'invalid', message: error instanceof Error ? error.message : 'invalid JSON' };
  }
}

// Reads the body as text, refusing to hold more than `maxBytes`.
async function readLimited(response: TransportResponse, maxBytes: number): Promise<string> {
  const declared = Number(response.headers?.get('content-length') ?? Number.NaN);
  if (Number.isFinite(declared) && declared > maxBytes) throw new TooLarge();
  if (!response.body) {
    const text = await response.text();
    if (new TextEncoder().encode(text).byteLength > maxBytes) throw new TooLarge();
    return text;
  }
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let size = 0;
  let text = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.byteLength;
    if (size > maxBytes) {
      void reader.cancel().catch(() => undefined);
      throw new TooLarge();
    }
    text += decoder.decode(value, { stream: true });
  }
  return text + decoder.decode();
}

function discardBody(response: TransportResponse): void {
  void response.body?.cancel().catch(() => undefined);
}

// Settles only by rejecting, when `signal` aborts: racing it against the
// transport keeps the limit even for a transport that ignores the signal.
function abortion(signal: AbortSignal): Promise<never> {
  return new Promise((_, reject) => {
    if (signal.aborted) reject(signal.reason);
    else signal.addEventListener('abort', () => reject(signal.reason), { once: true });
  });
}

function messageOf(error: unknown): string | undefined {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return undefined;
}

/** Sends `request` to `url` and reads the answer; failure codes: see the module's opening. */
export async function timedRequest(
  url: string,
  request: TimedRequest,
  options: TimedRequestOptions,
): Promise<Outcome<HttpAnswer>> {
  const { prefix, signal } = options;
  const code = (reason: string) => `${prefix}_${reason}`;
  if (signal?.aborted) return failure(code('cancelled'));
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, options.timeoutMs);
  const cancel = () => controller.abort();
  signal?.addEventListener('abort', cancel, { once: true });
  const stop = abortion(controller.signal);
  // The race's losing side must not surface as an unhandled rejection.
  stop.catch(() => undefined);
  const transport = options.transport ?? fetchTransport;
  const redirect = options.redirect ?? 'manual';
  try {
    const response = await Promise.race([
      transport(url, { ...request, redirect, signal: controller.signal }),
      stop,
    ]);
    if (redirect === 'manual' && isRedirect(response)) {
      discardBody(response);
      controller.abort();
      return failure(code('redirect_refused'));
    }
    if (options.skipFailureBody && !isSuccessStatus(response.status)) {
      discardBody(response);
      return success({ status: response.status, json: { kind: 'empty' } });
    }
    const reading =
      options.maxBytes === undefined ? response.text() : readLimited(response, options.maxBytes);
    const text = await Promise.race([reading, stop]);
    return success({ status: response.status, json: readJson(text) });
  } catch (error) {
    if (error instanceof TooLarge) return failure(code('response_too_large'));
    if (timedOut) return failure(code('timeout'));
    if (signal?.aborted) return failure(code('cancelled'));
    return failure(code('unreachable'), messageOf(error));
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener('abort', cancel);
  }
}

// What the identity requests share: the HTTP transport they are sent with,
// reading an answer as JSON, and the input checks whose failures are the
// `<field>_required` codes the Welcome screen shows unchanged.
//
// These requests (auth service, owner claim) do not go through the backend
// request client: they carry no tenant or actor header and no time-out.
import { normaliseBaseUrl as stripTrailingSlashes } from '../backend';

/** The part of an HTTP answer the identity requests read. */
export interface TransportResponse {
  readonly status: number;
  text(): Promise<string>;
}

export interface TransportRequest {
  readonly method: 'POST';
  readonly headers: Record<string, string>;
  readonly body: string;
}

/** Sends one request; a failure to reach the server rejects with the transport's own error. */
export type Transport = (url: string, request: TransportRequest) => Promise<TransportResponse>;

/** The web view's own fetch, looked up at call time. */
export const fetchTransport: Transport = (url, request) => fetch(url, request);

export function isSuccessStatus(status: number): boolean {
  return status >= 200 && status <= 299;
}

/** The answer's body as JSON; an empty body or one that is not JSON reads as null. */
export async function readJsonBody(response: TransportResponse): Promise<unknown> {
  const text = await response.text();
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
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

/** The trimmed text, or null when absent or blank. */
export function optionalText(value: unknown): string | null {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  return trimmed ? trimmed : null;
}

// The one shape every fallible call on the page answers with: a value, or a
// failure carrying the code the caller branches on (the host's, a service's
// or the page's own, never a sentence), an optional detail for the log and,
// for HTTP, the status. Screens turn a failure into Spanish through one map
// from code to sentence; nothing on the page throws at a screen.

export interface Failure {
  readonly ok: false;
  readonly code: string;
  readonly detail?: string;
  readonly status?: number;
}

export interface Success<T> {
  readonly ok: true;
  readonly value: T;
}

export type Outcome<T> = Success<T> | Failure;

export function success<T>(value: T): Success<T> {
  return { ok: true, value };
}

export function failure(code: string, detail?: string, status?: number): Failure {
  return {
    ok: false,
    code,
    ...(detail === undefined ? {} : { detail }),
    ...(status === undefined ? {} : { status }),
  };
}

/** True for a failure as this module builds it, whatever path it came by. */
export function isFailure(value: unknown): value is Failure {
  if (typeof value !== 'object' || value === null) return false;
  const candidate = value as Record<string, unknown>;
  return (
    candidate.ok === false &&
    typeof candidate.code === 'string' &&
    (candidate.detail === undefined || typeof candidate.detail === 'string') &&
    (candidate.status === undefined || typeof candidate.status === 'number')
  );
}

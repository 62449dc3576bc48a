// The one place where a rejection of the host's bridge becomes a Failure.
// The bridge rejects with the Failure shape itself (the host's {code,
// detail}); a bare code text ("bridge_timeout", or "code: detail") still
// reads as that code, so a caller never has to know which it got. Anything
// else (an Error of the page's own, such as a module that failed to load)
// carries no code the screens know: it becomes `fallback`, with its message
// as the detail.
import type { Failure } from './outcome';
import { failure, isFailure } from './outcome';

export function toFailure(reason: unknown, fallback: string): Failure {
  if (isFailure(reason)) return reason;
  if (typeof reason === 'string' && reason) return failure(reason);
  if (reason instanceof Error && reason.message) return failure(fallback, reason.message);
  return failure(fallback);
}

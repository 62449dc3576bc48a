// The texts the Welcome screen's access form shows after "Entrar", "Crear
// owner" and "Limpiar". A failure shows its code unchanged (the codes are
// what support asks for), except when the service never gave an answer to
// use: the engine's own words for that ("Load failed", "Failed to fetch")
// say nothing to an owner, so a timed-out or unreachable service, or one
// that answered with a refused redirect, reads as a Spanish sentence that
// names what to check, followed by its code. Pure; never throws.
import type { ServiceName } from '../status/service-failures';
import { describeFailure, SERVICE_NAMES, splitFailureCode } from '../status/service-failures';

export const SIGNED_OUT_MESSAGE = 'Sesion local limpia';
export const KEYCHAIN_NOT_CLEARED = 'no se pudo borrar del llavero';

// Code prefix → which service it is, as the sentence names it.
const SERVICES: ReadonlyMap<string, ServiceName> = new Map([
  ['supabase_password_login', SERVICE_NAMES.auth],
  ['supabase_password_signup', SERVICE_NAMES.auth],
  ['tavimek_owner_claim', SERVICE_NAMES.backend],
]);

/** What the screen shows for a failure: its message, or `fallback` when it carries none. */
export function failureText(error: unknown, fallback: string): string {
  const code =
    error instanceof Error && error.message
      ? error.message
      : typeof error === 'string' && error
        ? error
        : fallback;
  const split = splitFailureCode(code);
  const service = split ? SERVICES.get(split.prefix) : undefined;
  return (service && describeFailure(code, service)) ?? code;
}

/** The message after "Limpiar"; it says so when the keychain kept a value. */
export function signedOutMessage(keychainCleared: boolean): string {
  return keychainCleared ? SIGNED_OUT_MESSAGE : `${SIGNED_OUT_MESSAGE}; ${KEYCHAIN_NOT_CLEARED}`;
}

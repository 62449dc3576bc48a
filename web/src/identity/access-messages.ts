// The texts the Welcome screen's access form shows after "Entrar", "Crear
// owner" and "Limpiar". A failure shows its code unchanged (the codes are
// what support asks for), except when the service never answered: the
// engine's own words for that ("Load failed", "Failed to fetch") say nothing
// to an owner, so a timed-out or unreachable service reads as a Spanish
// sentence that names what to check, followed by its code. Pure; never throws.

export const SIGNED_OUT_MESSAGE = 'Sesion local limpia';
export const KEYCHAIN_NOT_CLEARED = 'no se pudo borrar del llavero';

const AUTH_SERVICE = 'el servicio de acceso (Auth URL)';
const BACKEND = 'el backend';

// Code prefix → which service it is, as the sentence names it.
const SERVICES: ReadonlyMap<string, string> = new Map([
  ['supabase_password_login', AUTH_SERVICE],
  ['supabase_password_signup', AUTH_SERVICE],
  ['tavimek_owner_claim', BACKEND],
]);

function sentence(service: string, reason: string): string | null {
  if (reason === 'timeout') return `Sin respuesta a tiempo de ${service}; intenta de nuevo.`;
  if (reason === 'unreachable') {
    return `No se pudo conectar con ${service}; revisa la conexión y la dirección.`;
  }
  return null;
}

/** What the screen shows for a failure: its message, or `fallback` when it carries none. */
export function failureText(error: unknown, fallback: string): string {
  const code =
    error instanceof Error && error.message
      ? error.message
      : typeof error === 'string' && error
        ? error
        : fallback;
  const match = /^([a-z_]+)_(timeout|unreachable)$/.exec(code);
  const service = match ? SERVICES.get(match[1]!) : undefined;
  const text = service && match ? sentence(service, match[2]!) : null;
  return text ? `${text} (${code})` : code;
}

/** The message after "Limpiar"; it says so when the keychain kept a value. */
export function signedOutMessage(keychainCleared: boolean): string {
  return keychainCleared ? SIGNED_OUT_MESSAGE : `${SIGNED_OUT_MESSAGE}; ${KEYCHAIN_NOT_CLEARED}`;
}

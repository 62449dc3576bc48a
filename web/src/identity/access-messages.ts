// The message the Welcome screen's access form shows after "Limpiar". The
// texts of a failed "Entrar" or "Crear owner" are the failure's
// (../outcome/failure-text). Pure; never throws.
export const SIGNED_OUT_MESSAGE = 'Sesion local limpia';
export const KEYCHAIN_NOT_CLEARED = 'no se pudo borrar del llavero';

/** The message after "Limpiar"; it says so when the keychain kept a value. */
export function signedOutMessage(keychainCleared: boolean): string {
  return keychainCleared ? SIGNED_OUT_MESSAGE : `${SIGNED_OUT_MESSAGE}; ${KEYCHAIN_NOT_CLEARED}`;
}

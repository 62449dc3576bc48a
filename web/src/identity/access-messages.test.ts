import { describe, expect, it } from 'vitest';
import { failureText } from './access-messages';

describe('failureText', () => {
  it.each([
    [
      'supabase_password_login_timeout',
      'Sin respuesta a tiempo del servicio de acceso (Auth URL); intenta de nuevo. (supabase_password_login_timeout)',
    ],
    [
      'tavimek_owner_claim_timeout',
      'Sin respuesta a tiempo del backend; intenta de nuevo. (tavimek_owner_claim_timeout)',
    ],
    [
      'supabase_password_signup_unreachable',
      'No se pudo conectar con el servicio de acceso (Auth URL); revisa la conexión y la dirección. (supabase_password_signup_unreachable)',
    ],
    [
      'supabase_password_login_redirect_refused',
      'El servicio de acceso (Auth URL) respondió con una redirección y Tavimek no la sigue, para no enviar datos a otro servidor; revisa la dirección. (supabase_password_login_redirect_refused)',
    ],
    [
      'supabase_password_login_failed:Invalid login',
      'supabase_password_login_failed:Invalid login',
    ],
    ['unknown_service_timeout', 'unknown_service_timeout'],
  ])('the Welcome screen shows %s as %s', (code, shown) => {
    expect(failureText(new Error(code), 'auth_failed')).toBe(shown);
  });
});

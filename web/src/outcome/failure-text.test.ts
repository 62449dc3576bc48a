import { describe, expect, it } from 'vitest';
import { failureText } from './failure-text';
import { failure } from './outcome';

describe('failureText', () => {
  // What each screen shows, by the code's owner: the auth service and the
  // owner claim (Welcome), the model provider (chat), the release listing
  // and the updater (update card).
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
    [
      'llm_groq_timeout',
      'Sin respuesta a tiempo del proveedor LLM; intenta de nuevo. (llm_groq_timeout)',
    ],
    ['llm_groq_status_401', 'llm_groq_status_401'],
    ['fetch failed', 'fetch failed'],
    [
      'github_release_unreachable',
      'No se pudo conectar con el listado de releases de GitHub; revisa la conexión y la dirección. (github_release_unreachable)',
    ],
    [
      'download_stalled',
      'La descarga del update dejó de avanzar y se canceló; revisa la conexión e intenta de nuevo. (download_stalled)',
    ],
    // A name an object has by inheritance is no code of the page's.
    ['constructor', 'constructor'],
  ])('%s reads as %s', (code, shown) => {
    expect(failureText(failure(code, 'engine words'))).toBe(shown);
  });

  it('hands a code without a sentence to the screen', () => {
    expect(failureText(failure('some_code'), (code) => `prefix:${code}`)).toBe('prefix:some_code');
  });
});

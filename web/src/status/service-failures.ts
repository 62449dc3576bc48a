// The Spanish sentences that say why a call to an outside service failed
// when its code alone says nothing to an owner: no answer in time, no
// connection, a redirect the page refused. Each sentence names the service
// and ends with what to check; ../outcome/failure-text picks the service by
// the code's prefix and shows the sentence followed by the code in
// parentheses, which is what support asks for.
//
// A service is named by its article and noun, so that "de" and "a" before
// the masculine article contract as Spanish requires ("del backend", never
// "de el backend"). Pure; never throws.

export type ServiceKey = 'auth' | 'backend' | 'provider' | 'releases';

export interface ServiceName {
  readonly article: 'el' | 'la';
  readonly noun: string;
}

export const SERVICE_NAMES: Readonly<Record<ServiceKey, ServiceName>> = Object.freeze({
  auth: { article: 'el', noun: 'servicio de acceso (Auth URL)' },
  backend: { article: 'el', noun: 'backend' },
  provider: { article: 'el', noun: 'proveedor LLM' },
  releases: { article: 'el', noun: 'listado de releases de GitHub' },
});

/** The service with its article: "el backend". */
export function named({ article, noun }: ServiceName): string {
  return `${article} ${noun}`;
}

/** "de" before the service: "del backend", "de la ...". */
export function fromService(service: ServiceName): string {
  return service.article === 'el' ? `del ${service.noun}` : `de ${named(service)}`;
}

/** "a" before the service: "al backend", "a la ...". */
export function toService(service: ServiceName): string {
  return service.article === 'el' ? `al ${service.noun}` : `a ${named(service)}`;
}

function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** Why a call failed, as the codes spell it after the service's prefix. */
export type FailureReason = 'timeout' | 'unreachable' | 'redirect_refused';

export const FAILURE_REASONS: readonly FailureReason[] = Object.freeze([
  'timeout',
  'unreachable',
  'redirect_refused',
]);

/** The sentence for `reason` about `service`. */
export function failureSentence(service: ServiceName, reason: FailureReason): string {
  switch (reason) {
    case 'timeout':
      return `Sin respuesta a tiempo ${fromService(service)}; intenta de nuevo.`;
    case 'unreachable':
      return `No se pudo conectar con ${named(service)}; revisa la conexión y la dirección.`;
    // The page cannot see where a redirect leads (the browser hides it), and
    // following it would hand the request's headers and body to whoever it
    // names: it follows none.
    case 'redirect_refused':
      return `${capitalised(named(service))} respondió con una redirección y Tavimek no la sigue, para no enviar datos a otro servidor; revisa la dirección.`;
  }
}

/** A code made of a prefix and one of the reasons, split; null for any other code. */
export function splitFailureCode(code: string): { prefix: string; reason: FailureReason } | null {
  for (const reason of FAILURE_REASONS) {
    const suffix = `_${reason}`;
    if (code.endsWith(suffix) && code.length > suffix.length) {
      return { prefix: code.slice(0, -suffix.length), reason };
    }
  }
  return null;
}

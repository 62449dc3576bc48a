// The one map from a failure's code to the Spanish sentence a screen shows,
// and the one way a screen turns a failure into text.
//
// A code reads as a sentence when the page has one for it: the updater's,
// the bridge's and the release listing's codes by name, and a call to an
// outside service that gave no answer to use (none in time, no connection,
// a refused redirect) by its service's prefix and the reason after it. The
// sentence is followed by the code in parentheses, which is what support
// asks for. Any other code is shown as the screen decides, by default as
// itself: the engine's own words for a failed request ("Load failed") say
// nothing to an owner, but a service's code does to support. Pure; never
// throws.
import type { ServiceName } from '../status/service-failures';
import { failureSentence, SERVICE_NAMES, splitFailureCode } from '../status/service-failures';
import { UPDATE_SENTENCES } from '../update/update-sentences';
import type { Failure } from './outcome';

/** The release listing's codes (the update check's fallback). */
export const LISTING_CODES = Object.freeze({
  timeout: 'github_release_timeout',
  unreachable: 'github_release_unreachable',
  invalidJson: 'github_release_invalid_json',
  statusPrefix: 'github_release_status_',
});

const SENTENCES: Readonly<Record<string, string>> = Object.freeze({
  ...UPDATE_SENTENCES,
  [LISTING_CODES.invalidJson]:
    'El listado de releases de GitHub no respondió con un release legible; intenta más tarde.',
});

// Code prefix → the service it names, for the codes `<prefix>_<reason>`.
const SERVICES: ReadonlyMap<string, ServiceName> = new Map([
  ['supabase_password_login', SERVICE_NAMES.auth],
  ['supabase_password_signup', SERVICE_NAMES.auth],
  ['tavimek_owner_claim', SERVICE_NAMES.backend],
  ['github_release', SERVICE_NAMES.releases],
]);

// The model provider's codes are "llm_" + the provider's name (as the
// operator typed it) + "_" + the reason.
const PROVIDER_PREFIX = 'llm_';

function serviceOf(prefix: string): ServiceName | undefined {
  const provider = prefix.startsWith(PROVIDER_PREFIX) && prefix.length > PROVIDER_PREFIX.length;
  return SERVICES.get(prefix) ?? (provider ? SERVICE_NAMES.provider : undefined);
}

/** The sentence for `code`, or null when the page has none. */
export function sentenceOf(code: string): string | null {
  if (Object.hasOwn(SENTENCES, code)) return SENTENCES[code]!;
  const split = splitFailureCode(code);
  const service = split ? serviceOf(split.prefix) : undefined;
  return split && service ? failureSentence(service, split.reason) : null;
}

/** The codes that read as a sentence by name. */
export const KNOWN_CODES: readonly string[] = Object.freeze(Object.keys(SENTENCES));

/**
 * What a screen shows for `failure`: its code's sentence followed by the
 * code in parentheses, else `otherwise(code)`, by default the code itself.
 */
export function failureText(
  failure: Pick<Failure, 'code'>,
  otherwise: (code: string) => string = (code) => code,
): string {
  const sentence = sentenceOf(failure.code);
  return sentence === null ? otherwise(failure.code) : `${sentence} (${failure.code})`;
}

// Every browser-storage key the page uses, and nothing else: five keys in
// local storage (choices and small settings that may stay on disk) and, in
// session storage (values of the signed-in session, emptied when the
// application quits), one key for each value the host's secret store keeps
// (the bridge contract's keys) plus the page's own actor id. No cookie and
// no indexed database is ever used.
//
// Secrets (tokens, keys) live only under session keys; local storage holds
// flags such as `hasApiKey`, never the value itself.

import { SESSION_SECRET_NAMES, type SessionSecretName } from '../bridge/contract';

/** Local-storage keys. */
export const LOCAL_KEYS = Object.freeze({
  /** Plain text: the chosen pilot tenant's `key`. */
  pilotTenant: 'tavimek:pilotTenant',
  /** JSON array of local-project tenant records. */
  customPilotTenants: 'tavimek:customPilotTenants',
  /** JSON object: model-provider runtime settings (no key, only `hasApiKey`). */
  llmRuntime: 'tavimek:llmRuntime',
  /** JSON object: release access (no token, only `hasToken`). */
  releaseAccess: 'tavimek:releaseAccess',
  /** JSON object: state of the update check and installation. */
  updateRuntime: 'tavimek:updateRuntime',
} as const);

const PREFIX = 'tavimek:';

/** The session value only the page keeps: the host's secret store does not accept it. */
const PAGE_ONLY_SESSION_NAMES = ['actorId'] as const;

type SessionName = SessionSecretName | (typeof PAGE_ONLY_SESSION_NAMES)[number];

/** Session-storage keys; each is "tavimek:" and the session secret of the same name. */
export const SESSION_KEYS: { readonly [Name in SessionName]: `${typeof PREFIX}${Name}` } =
  Object.freeze(
    Object.fromEntries(
      [...SESSION_SECRET_NAMES, ...PAGE_ONLY_SESSION_NAMES].map((name) => [name, PREFIX + name]),
    ) as { [Name in SessionName]: `${typeof PREFIX}${Name}` },
  );

export type LocalKey = (typeof LOCAL_KEYS)[keyof typeof LOCAL_KEYS];
export type SessionKey = (typeof SESSION_KEYS)[keyof typeof SESSION_KEYS];

/** The local keys that hold a JSON settings object (read and written with the JSON-setting pair). */
export type JsonSettingKey =
  typeof LOCAL_KEYS.llmRuntime | typeof LOCAL_KEYS.releaseAccess | typeof LOCAL_KEYS.updateRuntime;

// Every browser-storage key the page uses, and nothing else: five keys in
// local storage (choices and small settings that may stay on disk) and nine in
// session storage (values of the signed-in session, emptied when the
// application quits). No cookie and no indexed database is ever used.
//
// Secrets (tokens, keys) live only under session keys; local storage holds
// flags such as `hasApiKey`, never the value itself.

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

/** Session-storage keys; each mirrors the session secret of the same name without "tavimek:". */
export const SESSION_KEYS = Object.freeze({
  authToken: 'tavimek:authToken',
  authEmail: 'tavimek:authEmail',
  backendUrl: 'tavimek:backendUrl',
  tenantId: 'tavimek:tenantId',
  supabaseUrl: 'tavimek:supabaseUrl',
  supabaseAnonKey: 'tavimek:supabaseAnonKey',
  actorId: 'tavimek:actorId',
  llmApiKey: 'tavimek:llmApiKey',
  githubReleaseToken: 'tavimek:githubReleaseToken',
} as const);

export type LocalKey = (typeof LOCAL_KEYS)[keyof typeof LOCAL_KEYS];
export type SessionKey = (typeof SESSION_KEYS)[keyof typeof SESSION_KEYS];

/** The local keys that hold a JSON settings object (read and written with the JSON-setting pair). */
export type JsonSettingKey =
  typeof LOCAL_KEYS.llmRuntime | typeof LOCAL_KEYS.releaseAccess | typeof LOCAL_KEYS.updateRuntime;

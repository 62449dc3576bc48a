// The six values that describe the signed-in connection (backend address,
// auth-service address and public key, access token, e-mail, tenant id),
// kept in session storage and mirrored in the host's secret store so that a
// restart can restore them.
//
// Guarantees: nothing here throws. Session storage always holds the values
// trimmed and never blank; it is written synchronously before the secret
// store is called, so it is complete as soon as the store calls are issued.
// A store that fails (no host, refused key, keychain unavailable, or a
// caller's store that rejects) reads as "nothing stored" and never undoes a
// session-storage write.
import { buildTimeText } from '../backend';
import type { SessionKey, SessionSecretStore } from '../storage';
import { readSessionValue, SESSION_KEYS, writeSessionValue } from '../storage';

export { readSessionValue, writeSessionValue };

/** The six auth values, in the order hydration walks them. */
export const AUTH_VALUE_NAMES = Object.freeze([
  'authEmail',
  'authToken',
  'backendUrl',
  'supabaseAnonKey',
  'supabaseUrl',
  'tenantId',
] as const);

export type AuthValueName = (typeof AUTH_VALUE_NAMES)[number];

/** What the Welcome screen knows about the connection; the token itself is never part of it. */
export interface AuthSettings {
  readonly authEmail: string | null;
  readonly backendUrl: string | null;
  readonly hasAuthToken: boolean;
  readonly hasSupabaseAnonKey: boolean;
  readonly supabaseAnonKey: string | null;
  readonly supabaseUrl: string | null;
  readonly tenantId: string | null;
}

/** The session-storage key of an auth value. */
export function authSessionKey(name: AuthValueName): SessionKey {
  return SESSION_KEYS[name];
}

// Static property reads, so the bundler inlines only these settings. The
// shipped build sets none of them; a token or password is never one.
const BUILD_SETTINGS = {
  backendUrl: () => import.meta.env.VITE_TAVIMEK_BACKEND_URL,
  supabaseAnonKey: () => import.meta.env.VITE_TAVIMEK_SUPABASE_ANON_KEY,
  supabaseUrl: () => import.meta.env.VITE_TAVIMEK_SUPABASE_URL,
  tenantId: () => import.meta.env.VITE_TAVIMEK_TENANT_ID,
} as const;

function buildSetting(name: keyof typeof BUILD_SETTINGS): string | null {
  return buildTimeText(BUILD_SETTINGS[name]());
}

// Here the session value comes first and the build-time setting second (the
// request client resolves its own settings the other way round): a sign-in
// must be able to point this screen somewhere else than the build did.
function sessionThenBuild(name: keyof typeof BUILD_SETTINGS): string | null {
  return readSessionValue(authSessionKey(name)) ?? buildSetting(name);
}

/** The auth settings as they stand at the moment of the call. */
export function resolveAuthSettings(): AuthSettings {
  const supabaseAnonKey = sessionThenBuild('supabaseAnonKey');
  return {
    authEmail: readSessionValue(SESSION_KEYS.authEmail),
    backendUrl: sessionThenBuild('backendUrl'),
    hasAuthToken: readSessionValue(SESSION_KEYS.authToken) !== null,
    hasSupabaseAnonKey: supabaseAnonKey !== null,
    supabaseAnonKey,
    supabaseUrl: sessionThenBuild('supabaseUrl'),
    tenantId: sessionThenBuild('tenantId'),
  };
}

async function quietly(call: () => Promise<unknown>): Promise<void> {
  try {
    await call();
  } catch {
    // The secret store never reports failures; session storage keeps the value.
  }
}

/**
 * Writes session storage first (synchronously, trimmed; blank removes), then
 * stores the trimmed value under `name` in the secret store, or deletes it
 * there when blank. Resolves when the store call has finished.
 */
export function persistAuthValue(
  name: AuthValueName,
  value: string | null | undefined,
  store: SessionSecretStore,
): Promise<void> {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  writeSessionValue(authSessionKey(name), trimmed);
  return quietly(() => (trimmed ? store.set(name, trimmed) : store.delete(name)));
}

async function restore(name: AuthValueName, store: SessionSecretStore): Promise<void> {
  let value: unknown = null;
  try {
    value = await store.get(name);
  } catch {
    return;
  }
  // Nothing stored leaves the session value as it is.
  if (typeof value === 'string' && value.trim()) writeSessionValue(authSessionKey(name), value);
}

/**
 * Restores the six values from the secret store (six reads at once; each
 * non-empty answer replaces its session value) and then resolves the settings.
 */
export async function hydrateAuthSettings(store: SessionSecretStore): Promise<AuthSettings> {
  await Promise.all(AUTH_VALUE_NAMES.map((name) => restore(name, store)));
  return resolveAuthSettings();
}

/**
 * Forgets who is signed in: the e-mail and the token leave session storage
 * and then the secret store (both deletions at once). The addresses, the
 * public key and the tenant id stay.
 */
export async function signOut(store: SessionSecretStore): Promise<void> {
  writeSessionValue(SESSION_KEYS.authEmail, null);
  writeSessionValue(SESSION_KEYS.authToken, null);
  await Promise.all([
    quietly(() => store.delete('authEmail')),
    quietly(() => store.delete('authToken')),
  ]);
}

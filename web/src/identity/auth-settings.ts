// The six values that describe the signed-in connection (backend address,
// auth-service address and public key, access token, e-mail, tenant id),
// kept in session storage and mirrored in the host's secret store so that a
// restart can restore them.
//
// Guarantees: nothing here throws. Session storage always holds the values
// trimmed and never blank; it is written synchronously before the secret
// store is called, so it is complete as soon as the store calls are issued.
// A store that fails (no host, refused key, keychain unavailable, or even a
// caller's store that rejects) reads as "nothing stored" and never undoes a
// session-storage write; only signing out reports it.
//
// The newest write wins: a restore from the keychain fills a value only when
// nothing wrote it since the restore started (a keychain read can take a
// while, and a sign-in or sign-out made meanwhile is newer than what the
// keychain held). A value the user signed out of is never restored in this
// run, even when the keychain could not forget it; `signOut` reports that.
import { buildTimeText } from '../backend';
import type { SessionKey, SessionSecretStore } from '../storage';
import type { Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';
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

/** The failure of a sign-out whose deletion the keychain could not carry out. */
export const KEYCHAIN_DELETE_FAILED = 'session_secret_keychain_delete_failed';

// Per value: how many writes this module made (a restore's own write not
// counted), and whether the user signed out of it with no sign-in since.
// Both live as long as the page, as session storage does in the app.
const writeCounts = new Map<AuthValueName, number>();
const signedOut = new Set<AuthValueName>();

function writeAuthValue(name: AuthValueName, value: string | null): void {
  writeCounts.set(name, (writeCounts.get(name) ?? 0) + 1);
  writeSessionValue(authSessionKey(name), value);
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
  writeAuthValue(name, trimmed);
  if (trimmed) signedOut.delete(name);
  return quietly(() => (trimmed ? store.set(name, trimmed) : store.delete(name)));
}

async function restore(name: AuthValueName, store: SessionSecretStore): Promise<void> {
  const key = authSessionKey(name);
  const writesBefore = writeCounts.get(name) ?? 0;
  const before = readSessionValue(key);
  let value: unknown = null;
  try {
    const stored = await store.get(name);
    if (stored.ok) value = stored.value;
  } catch {
    return;
  }
  // Nothing stored leaves the session value as it is.
  if (typeof value !== 'string' || !value.trim()) return;
  // Written since the read was asked for (here or by anyone else): newer.
  if ((writeCounts.get(name) ?? 0) !== writesBefore || readSessionValue(key) !== before) return;
  if (signedOut.has(name)) return;
  writeSessionValue(key, value);
}

/**
 * Restores the six values from the secret store (six reads at once; each
 * non-empty answer replaces its session value unless a newer write or a
 * sign-out came first) and then resolves the settings.
 */
export async function hydrateAuthSettings(store: SessionSecretStore): Promise<AuthSettings> {
  await Promise.all(AUTH_VALUE_NAMES.map((name) => restore(name, store)));
  return resolveAuthSettings();
}

const SIGNED_OUT_NAMES = ['authEmail', 'authToken'] as const;

/**
 * Forgets who is signed in: the e-mail and the token leave session storage
 * and then the secret store (both deletions at once, no retry). The
 * addresses, the public key and the tenant id stay. Fails with
 * `KEYCHAIN_DELETE_FAILED` when a deletion failed: the keychain may still
 * hold the value (it is not restored in this run either way).
 */
export async function signOut(store: SessionSecretStore): Promise<Outcome<void>> {
  for (const name of SIGNED_OUT_NAMES) {
    signedOut.add(name);
    writeAuthValue(name, null);
  }
  const deletions = await Promise.allSettled(
    SIGNED_OUT_NAMES.map(async (name) => store.delete(name)),
  );
  const forgotten = deletions.every(
    (deletion) => deletion.status === 'fulfilled' && deletion.value.ok,
  );
  return forgotten ? success(undefined) : failure(KEYCHAIN_DELETE_FAILED);
}

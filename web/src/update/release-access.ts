// Release access: whether a token for the private release channel is at
// hand. The token itself lives only in session storage
// (`SESSION_KEYS.githubReleaseToken`) and the host's session secret store
// ("githubReleaseToken"), never in the stored record.
//
// None of these functions throws. Without a desktop host the secret store
// does nothing and the token lives in session storage alone.
import {
  clearSessionSecret,
  restoreSessionSecret,
  LOCAL_KEYS,
  loadJsonSetting,
  readSessionValue,
  saveJsonSetting,
  SESSION_KEYS,
  writeSessionSecret,
} from '../storage';

export interface ReleaseAccess {
  readonly hasToken: boolean;
  readonly updatedAt: string | null;
}

export const RELEASE_ACCESS_DEFAULTS: ReleaseAccess = Object.freeze({
  hasToken: false,
  updatedAt: null,
});

/** The stored record over the defaults; `hasToken` also when the session holds a token. */
export function loadReleaseAccess(): ReleaseAccess {
  const stored = loadJsonSetting(LOCAL_KEYS.releaseAccess, { ...RELEASE_ACCESS_DEFAULTS });
  return {
    hasToken: stored.hasToken || readSessionValue(SESSION_KEYS.githubReleaseToken) !== null,
    updatedAt: typeof stored.updatedAt === 'string' ? stored.updatedAt : null,
  };
}

/**
 * The loaded record, after bringing a token kept by the host's secret store
 * back into session storage; with a token found, `hasToken` is true. A
 * token saved or cleared meanwhile is newer: the one read is then dropped.
 */
export async function refreshReleaseAccess(): Promise<ReleaseAccess> {
  const loaded = loadReleaseAccess();
  const token = await restoreSessionSecret('githubReleaseToken');
  return token.ok && token.value ? { ...loaded, hasToken: true } : loaded;
}

/**
 * Stores a new token when one is given (trimmed, in both places) and the
 * record with `updatedAt` now. A blank token keeps an earlier one.
 */
export async function saveReleaseAccess({ token }: { token: string }): Promise<ReleaseAccess> {
  const previous = loadReleaseAccess();
  const typed = token.trim();
  if (typed) await writeSessionSecret('githubReleaseToken', typed);
  const next: ReleaseAccess = {
    hasToken: Boolean(typed) || previous.hasToken,
    updatedAt: new Date().toISOString(),
  };
  saveJsonSetting(LOCAL_KEYS.releaseAccess, next);
  return next;
}

/** What clearing left: the stored defaults, and whether the keychain forgot the token. */
export interface ClearedReleaseAccess {
  readonly access: ReleaseAccess;
  readonly keychainCleared: boolean;
}

/**
 * Deletes the token from both places and stores the defaults; says whether
 * the keychain forgot the token too, so the dialog can say when it did not.
 */
export async function forgetReleaseAccess(): Promise<ClearedReleaseAccess> {
  const keychainCleared = (await clearSessionSecret('githubReleaseToken')).ok;
  saveJsonSetting(LOCAL_KEYS.releaseAccess, RELEASE_ACCESS_DEFAULTS);
  return { access: RELEASE_ACCESS_DEFAULTS, keychainCleared };
}

/** Deletes the token from both places and stores the defaults, which it returns. */
export async function clearReleaseAccess(): Promise<ReleaseAccess> {
  return (await forgetReleaseAccess()).access;
}

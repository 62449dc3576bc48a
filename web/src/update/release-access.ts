// Release access: whether a token for the private release channel is at
// hand. The token itself lives only in session storage and the host's
// session secret store, never here. Never throws.
import { LOCAL_KEYS, loadJsonSetting, readSessionValue, SESSION_KEYS } from '../storage';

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

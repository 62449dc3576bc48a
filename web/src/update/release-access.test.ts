import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { FakeHost } from '../testing/fake-host';
import { installFakeHost } from '../testing/fake-host';
import { LOCAL_KEYS, SESSION_KEYS } from '../storage';
import {
  clearReleaseAccess,
  loadReleaseAccess,
  refreshReleaseAccess,
  RELEASE_ACCESS_DEFAULTS,
  saveReleaseAccess,
} from './release-access';

let relay: FakeHost;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  relay = installFakeHost();
});
afterEach(() => relay.remove());

const stored = () => JSON.parse(localStorage.getItem(LOCAL_KEYS.releaseAccess) ?? 'null');

describe('release access', () => {
  it('starts without a token; a session copy counts as one', () => {
    expect(loadReleaseAccess()).toEqual(RELEASE_ACCESS_DEFAULTS);
    sessionStorage.setItem(SESSION_KEYS.githubReleaseToken, 'ghp_x');
    expect(loadReleaseAccess().hasToken).toBe(true);
  });

  it('saves the trimmed token in the secret store and session storage, never in the record', async () => {
    const saved = await saveReleaseAccess({ token: '  ghp_secret  ' });
    expect(saved).toEqual({ hasToken: true, updatedAt: expect.stringMatching(/Z$/) });
    expect(stored()).toEqual(saved);
    expect(relay.items.get('githubReleaseToken')).toBe('ghp_secret');
    expect(sessionStorage.getItem(SESSION_KEYS.githubReleaseToken)).toBe('ghp_secret');
    expect(JSON.stringify({ ...localStorage })).not.toContain('ghp_secret');
  });

  it('an empty token keeps an existing one and its flag', async () => {
    await saveReleaseAccess({ token: 'ghp_1' });
    expect((await saveReleaseAccess({ token: ' ' })).hasToken).toBe(true);
    expect(relay.items.get('githubReleaseToken')).toBe('ghp_1');
    localStorage.clear();
    sessionStorage.clear();
    relay.items.clear();
    expect((await saveReleaseAccess({ token: '' })).hasToken).toBe(false);
  });

  it('refresh copies a token kept by the host into session storage', async () => {
    relay.items.set('githubReleaseToken', 'ghp_kept');
    expect(await refreshReleaseAccess()).toEqual({ hasToken: true, updatedAt: null });
    expect(sessionStorage.getItem(SESSION_KEYS.githubReleaseToken)).toBe('ghp_kept');
  });

  it('clear removes the token from both places and stores the defaults', async () => {
    await saveReleaseAccess({ token: 'ghp_1' });
    expect(await clearReleaseAccess()).toEqual(RELEASE_ACCESS_DEFAULTS);
    expect(stored()).toEqual(RELEASE_ACCESS_DEFAULTS);
    expect(relay.items.has('githubReleaseToken')).toBe(false);
    expect(sessionStorage.getItem(SESSION_KEYS.githubReleaseToken)).toBeNull();
    expect(await refreshReleaseAccess()).toEqual(RELEASE_ACCESS_DEFAULTS);
  });
});

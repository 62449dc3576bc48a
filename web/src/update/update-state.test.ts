import { beforeEach, describe, expect, it } from 'vitest';
import { LOCAL_KEYS, SESSION_KEYS } from '../storage';
import { loadReleaseAccess, RELEASE_ACCESS_DEFAULTS } from './release-access';
import type { UpdateState } from './update-state';
import {
  CURRENT_VERSION,
  loadUpdateState,
  reconcileUpdateState,
  runningReleaseMessage,
  saveUpdateState,
  UPDATE_STATE_DEFAULTS,
} from './update-state';

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});

describe('loadUpdateState', () => {
  it.each([
    ['nothing stored', null, UPDATE_STATE_DEFAULTS],
    ['unparsable text', 'nope', UPDATE_STATE_DEFAULTS],
    [
      'a stored check',
      '{"installState":"available","latestVersion":"0.2.0","message":"Listo"}',
      {
        ...UPDATE_STATE_DEFAULTS,
        installState: 'available',
        latestVersion: '0.2.0',
        message: 'Listo',
      },
    ],
    [
      'an unknown state and members of the wrong type',
      '{"installState":"hacked","latestVersion":["0.9"],"lastCheckedAt":5,"currentVersion":""}',
      UPDATE_STATE_DEFAULTS,
    ],
  ])('with %s', (_, stored, expected) => {
    if (stored !== null) localStorage.setItem(LOCAL_KEYS.updateRuntime, stored);
    expect(loadUpdateState()).toEqual(expected);
  });

  it('reads back what was saved', () => {
    const state = { ...UPDATE_STATE_DEFAULTS, installState: 'error' as const, message: 'x' };
    expect(saveUpdateState(state)).toBe(state);
    expect(loadUpdateState()).toEqual(state);
  });

  it("starts from the page build's version, idle, with the private-channel message", () => {
    expect(UPDATE_STATE_DEFAULTS).toEqual({
      currentVersion: CURRENT_VERSION,
      installState: 'idle',
      lastCheckedAt: null,
      latestVersion: null,
      message: 'Canal privado preparado. Agrega acceso GitHub si el repo sigue private.',
    });
  });
});

describe('reconcileUpdateState with the running version 0.2.0', () => {
  const stored = (changes: Partial<UpdateState>): UpdateState => ({
    ...UPDATE_STATE_DEFAULTS,
    lastCheckedAt: '2026-12-15T10:00:00.000Z',
    latestVersion: '0.2.0',
    ...changes,
  });
  const installedHere: Partial<UpdateState> = {
    installState: 'installed',
    message: runningReleaseMessage('0.2.0'),
  };

  it.each<[string, Partial<UpdateState>, Partial<UpdateState>]>([
    [
      'installed 0.2.0',
      { installState: 'installed', message: 'Update instalado; relanzando Tavimek.' },
      { installState: 'installed', message: 'Update instalado; relanzando Tavimek.' },
    ],
    ['an offer of 0.2.0', { installState: 'available' }, installedHere],
    ['an installation of 0.2.0 cut short', { installState: 'installing' }, installedHere],
    [
      'an offer of 0.3.0',
      { installState: 'available', latestVersion: '0.3.0' },
      { installState: 'available', latestVersion: '0.3.0' },
    ],
    [
      'a failed installation of 0.3.0',
      { installState: 'error', latestVersion: '0.3.0', message: 'x' },
      { installState: 'error', message: 'x' },
    ],
    [
      'a check that found 0.2.0 not newer',
      { installState: 'unavailable' },
      { installState: 'unavailable' },
    ],
    ['nothing stored', UPDATE_STATE_DEFAULTS, { installState: 'idle', latestVersion: null }],
  ])('reads %s for the running version', (_case, changes, expected) => {
    const state = stored(changes);
    expect(reconcileUpdateState(state, '0.2.0')).toEqual({
      ...state,
      ...expected,
      currentVersion: '0.2.0',
    });
  });

  it('returns a state that already fits unchanged', () => {
    const state = stored({ currentVersion: '0.2.0', installState: 'installed' });
    expect(reconcileUpdateState(state, '0.2.0')).toBe(state);
  });
});

describe('loadReleaseAccess', () => {
  it.each([
    ['nothing stored', null, null, RELEASE_ACCESS_DEFAULTS],
    ['a stored flag', '{"hasToken":true}', null, { hasToken: true, updatedAt: null }],
    ['a token in session storage', null, 'ghp_x', { hasToken: true, updatedAt: null }],
    ['a flag of the wrong type', '{"hasToken":"1"}', null, RELEASE_ACCESS_DEFAULTS],
  ])('with %s', (_, stored, token, expected) => {
    if (stored !== null) localStorage.setItem(LOCAL_KEYS.releaseAccess, stored);
    if (token !== null) sessionStorage.setItem(SESSION_KEYS.githubReleaseToken, token);
    expect(loadReleaseAccess()).toEqual(expected);
  });
});

import { beforeEach, describe, expect, it } from 'vitest';
import { LOCAL_KEYS, SESSION_KEYS } from '../storage';
import { loadReleaseAccess, RELEASE_ACCESS_DEFAULTS } from './release-access';
import { loadUpdateState, saveUpdateState, UPDATE_STATE_DEFAULTS } from './update-state';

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

  it('starts from version 0.1.3, idle, with the private-channel message', () => {
    expect(UPDATE_STATE_DEFAULTS).toEqual({
      currentVersion: '0.1.3',
      installState: 'idle',
      lastCheckedAt: null,
      latestVersion: null,
      message: 'Canal privado preparado. Agrega acceso GitHub si el repo sigue private.',
    });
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

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  MAX_STORED_TEXT,
  readLocal,
  readSessionValue,
  removeSessionValue,
  writeLocal,
  writeSessionValue,
} from './browser-storage';
import { loadJsonSetting, saveJsonSetting } from './json-setting';
import { LOCAL_KEYS, SESSION_KEYS } from './keys';
import { SESSION_SECRET_NAMES } from './session-secrets';
import { createLocalProject, currentPilotSelection, selectPilotTenant } from './pilot-tenants';

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe('key table', () => {
  it('holds exactly the five local and nine session keys, all prefixed', () => {
    expect(Object.values(LOCAL_KEYS)).toEqual([
      'tavimek:pilotTenant',
      'tavimek:customPilotTenants',
      'tavimek:llmRuntime',
      'tavimek:releaseAccess',
      'tavimek:updateRuntime',
    ]);
    // One session key for each value of the host's secret store, and the
    // page's own actor id: each is "tavimek:" and its name.
    expect(Object.keys(SESSION_KEYS).sort()).toEqual([...SESSION_SECRET_NAMES, 'actorId'].sort());
    expect(Object.keys(SESSION_KEYS)).toHaveLength(9);
    for (const [name, key] of Object.entries(SESSION_KEYS)) expect(key).toBe(`tavimek:${name}`);
  });
});

const securityError = () => {
  throw new DOMException('The operation is insecure.', 'SecurityError');
};
const quotaError = () => {
  throw new DOMException('Quota exceeded.', 'QuotaExceededError');
};

type Method = 'getItem' | 'setItem' | 'removeItem';

// Both stores replaced by stand-ins that raise from the listed methods and
// pass everything else to the real store. (happy-dom binds Storage methods
// per instance, so patching Storage.prototype is not reliable.)
function failing(methods: Partial<Record<Method, () => never>>) {
  return () => {
    for (const name of ['localStorage', 'sessionStorage'] as const) {
      const real = window[name];
      const standIn = {
        getItem: (key: string) => real.getItem(key),
        setItem: (key: string, value: string) => real.setItem(key, value),
        removeItem: (key: string) => real.removeItem(key),
        ...methods,
      } as unknown as Storage;
      vi.spyOn(window, name, 'get').mockReturnValue(standIn);
    }
  };
}

describe('a failing store behaves as empty and never throws', () => {
  it.each([
    {
      fault: 'both stores blocked (SecurityError on access)',
      install: () => {
        vi.spyOn(window, 'localStorage', 'get').mockImplementation(securityError);
        vi.spyOn(window, 'sessionStorage', 'get').mockImplementation(securityError);
      },
      reads: false,
      writes: false,
    },
    {
      fault: 'getItem throws',
      install: failing({ getItem: securityError }),
      reads: false,
      writes: true,
    },
    {
      fault: 'setItem throws QuotaExceededError',
      install: failing({ setItem: quotaError }),
      reads: true,
      writes: false,
    },
    {
      fault: 'removeItem throws',
      install: failing({ removeItem: securityError }),
      reads: true,
      writes: true,
    },
  ])('$fault', ({ install, reads, writes }) => {
    localStorage.setItem(LOCAL_KEYS.pilotTenant, 'dunmara');
    localStorage.setItem(LOCAL_KEYS.llmRuntime, '{"model":"m1"}');
    sessionStorage.setItem(SESSION_KEYS.backendUrl, 'http://backend');
    install();

    expect(readLocal(LOCAL_KEYS.pilotTenant)).toBe(reads ? 'dunmara' : null);
    expect(readSessionValue(SESSION_KEYS.backendUrl)).toBe(reads ? 'http://backend' : null);
    expect(currentPilotSelection().tenant.key).toBe(reads ? 'dunmara' : 'ostrel');
    expect(loadJsonSetting(LOCAL_KEYS.llmRuntime, { model: '' })).toEqual({
      model: reads ? 'm1' : '',
    });

    expect(selectPilotTenant('ostrel').tenant.key).toBe('ostrel');
    expect(createLocalProject('Ruta 5')).toMatchObject({
      value: { tenant: { key: 'local-ruta-5' } },
    });
    expect(() => {
      writeLocal(LOCAL_KEYS.updateRuntime, '{}');
      saveJsonSetting(LOCAL_KEYS.releaseAccess, { hasToken: false });
      writeSessionValue(SESSION_KEYS.authEmail, 'a@b.mx');
      writeSessionValue(SESSION_KEYS.authEmail, ' ');
      removeSessionValue(SESSION_KEYS.backendUrl);
    }).not.toThrow();

    vi.restoreAllMocks();
    expect(localStorage.getItem(LOCAL_KEYS.pilotTenant)).toBe(writes ? 'local-ruta-5' : 'dunmara');
  });
});

describe('session values are kept trimmed and never blank', () => {
  it.each([
    ['  http://a.mx  ', 'http://a.mx'],
    ['tok', 'tok'],
    ['   ', null],
    ['', null],
    [null, null],
    [undefined, null],
  ])('writing %j stores %j', (input, stored) => {
    sessionStorage.setItem(SESSION_KEYS.authToken, 'previous');
    writeSessionValue(SESSION_KEYS.authToken, input);
    expect(sessionStorage.getItem(SESSION_KEYS.authToken)).toBe(stored);
    expect(readSessionValue(SESSION_KEYS.authToken)).toBe(stored);
  });

  it('reads a blank value written by someone else as absent', () => {
    sessionStorage.setItem(SESSION_KEYS.tenantId, ' \n ');
    expect(readSessionValue(SESSION_KEYS.tenantId)).toBeNull();
  });
});

it('reads an oversized stored text as absent', () => {
  localStorage.setItem(LOCAL_KEYS.pilotTenant, 'd'.repeat(MAX_STORED_TEXT + 1));
  expect(readLocal(LOCAL_KEYS.pilotTenant)).toBeNull();
  localStorage.setItem(LOCAL_KEYS.pilotTenant, 'd'.repeat(MAX_STORED_TEXT));
  expect(readLocal(LOCAL_KEYS.pilotTenant)).toHaveLength(MAX_STORED_TEXT);
});

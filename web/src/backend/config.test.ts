import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createLocalProject, LOCAL_KEYS, PILOT_ACTOR_ID, SESSION_KEYS } from '../storage';
import { DEFAULT_TIMEOUT_MS, MAX_TIMEOUT_MS, resolveBackendConfig } from './config';

// A project that must be created: its selection.
function projectNamed(name: string) {
  const created = createLocalProject(name);
  if (!created.ok) throw new Error(created.code);
  return created.value;
}

const OSTREL_TENANT = '05e70000-0000-4000-8000-000000000001';

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => {
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

it('without settings or session values gives the shipped configuration', () => {
  const before = Date.now();
  const config = resolveBackendConfig();
  expect(config).toEqual({
    actorId: PILOT_ACTOR_ID,
    authToken: null,
    baseUrl: null,
    requestedMode: 'fixture',
    requestSourceHealth: {
      state: 'snapshot',
      as_of: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
      freshness_seconds: null,
      connection_id: null,
    },
    tenantId: OSTREL_TENANT,
    timeoutMs: DEFAULT_TIMEOUT_MS,
  });
  expect(Date.parse(config.requestSourceHealth.as_of)).toBeGreaterThanOrEqual(before);
});

describe('base address: setting, else session value, without trailing slashes', () => {
  it.each<[string, string | undefined, string | null, string | null]>([
    [
      'session value, two trailing slashes dropped',
      undefined,
      'http://127.0.0.1:9//',
      'http://127.0.0.1:9',
    ],
    ['setting wins over session', ' http://env.mx/ ', 'http://s.mx', 'http://env.mx'],
    ['blank setting falls back to session', '   ', 'http://s.mx', 'http://s.mx'],
    ['slash-only setting counts as absent', '///', 'http://s.mx', 'http://s.mx'],
    ['slash-only session value is no address', undefined, '///', null],
    ['blank session value is no address', undefined, '  ', null],
    [
      'path kept, only trailing slashes dropped',
      undefined,
      'https://a.mx/api/',
      'https://a.mx/api',
    ],
  ])('%s', (_, setting, session, expected) => {
    if (setting !== undefined) vi.stubEnv('VITE_TAVIMEK_BACKEND_URL', setting);
    if (session !== null) sessionStorage.setItem(SESSION_KEYS.backendUrl, session);
    expect(resolveBackendConfig().baseUrl).toBe(expected);
  });
});

describe('identity values', () => {
  it('takes setting over session over pilot, trimmed', () => {
    sessionStorage.setItem(SESSION_KEYS.tenantId, ' t-session ');
    sessionStorage.setItem(SESSION_KEYS.actorId, 'a-session');
    sessionStorage.setItem(SESSION_KEYS.authToken, ' tok ');
    vi.stubEnv('VITE_TAVIMEK_ACTOR_ID', ' a-env ');
    expect(resolveBackendConfig()).toMatchObject({
      tenantId: 't-session',
      actorId: 'a-env',
      authToken: 'tok',
    });
  });

  it('uses a selected local project for tenant and the shared pilot actor', () => {
    const project = projectNamed('Ruta 5');
    const config = resolveBackendConfig();
    expect(config.tenantId).toBe(project.tenantId);
    expect(config.tenantId).toMatch(/^local-/);
    expect(config.actorId).toBe(PILOT_ACTOR_ID);
  });

  it('falls back to the default pilot when session storage cannot be read', () => {
    localStorage.setItem(LOCAL_KEYS.pilotTenant, 'dunmara');
    sessionStorage.setItem(SESSION_KEYS.tenantId, 't-session');
    vi.spyOn(window, 'sessionStorage', 'get').mockImplementation(() => {
      throw new DOMException('blocked', 'SecurityError');
    });
    expect(resolveBackendConfig()).toMatchObject({
      tenantId: 'd0a70000-0000-4000-8000-000000000002',
      authToken: null,
      baseUrl: null,
    });
  });
});

describe('mode and request source health', () => {
  it.each<[string | undefined, string | undefined, string, string]>([
    [undefined, undefined, 'fixture', 'snapshot'],
    ['live', undefined, 'live', 'pending'],
    ['snapshot', undefined, 'snapshot', 'snapshot'],
    [' live ', 'bogus', 'live', 'pending'],
    ['LIVE', undefined, 'fixture', 'snapshot'],
    ['fixture', 'stale', 'fixture', 'stale'],
    ['live', 'live', 'live', 'live'],
  ])('mode %j, health %j → %s / %s', (mode, health, requestedMode, state) => {
    if (mode !== undefined) vi.stubEnv('VITE_TAVIMEK_BACKEND_MODE', mode);
    if (health !== undefined) vi.stubEnv('VITE_TAVIMEK_SOURCE_HEALTH', health);
    const config = resolveBackendConfig();
    expect(config.requestedMode).toBe(requestedMode);
    expect(config.requestSourceHealth.state).toBe(state);
  });
});

describe('time-out setting', () => {
  it.each<[string, number]>([
    ['0', DEFAULT_TIMEOUT_MS],
    ['-5', DEFAULT_TIMEOUT_MS],
    ['abc', DEFAULT_TIMEOUT_MS],
    ['Infinity', DEFAULT_TIMEOUT_MS],
    ['', DEFAULT_TIMEOUT_MS],
    [' 1500 ', 1500],
    ['0.5', 0.5],
    ['1e12', MAX_TIMEOUT_MS],
  ])('%j gives %d ms', (setting, expected) => {
    vi.stubEnv('VITE_TAVIMEK_BACKEND_TIMEOUT_MS', setting);
    expect(resolveBackendConfig().timeoutMs).toBe(expected);
  });
});

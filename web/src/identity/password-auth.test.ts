// @vitest-environment node
// Sign-in, sign-up and the auth values against a real loopback server that
// plays the auth service, with Node's own fetch. Session storage is an
// in-memory store on a stand-in window; the secret store records each call
// with what session storage held at that moment.
import { SESSION_KEYS } from '../storage/keys';
import { success } from '../outcome/outcome';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { hydrateAuthSettings, resolveAuthSettings, signOut } from './auth-settings';
import type { SignInInput, SignUpInput } from './password-auth';
import { signInWithPassword, signUpOwner } from './password-auth';
import type { Loopback } from '../testing/loopback';
import {
  closedOrigin,
  recordingStore,
  startLoopback,
  stubBrowserStorage,
} from '../testing/loopback';

const TOKEN_PATH = '/auth/v1/token?grant_type=password';
const SIGNUP_PATH = '/auth/v1/signup';

let auth: Loopback;
const session = new Map<string, string>();

beforeAll(async () => {
  stubBrowserStorage(session);
  auth = await startLoopback();
});
afterAll(async () => {
  vi.unstubAllGlobals();
  await auth.close();
});
beforeEach(() => {
  session.clear();
  auth.seen.length = 0;
  auth.replies.clear();
});
afterEach(() => vi.unstubAllEnvs());

function signInInput(overrides: Partial<SignInInput> = {}): SignInInput {
  return {
    backendUrl: 'http://127.0.0.1:4177',
    supabaseUrl: auth.origin,
    supabaseAnonKey: 'anon-key',
    email: 'owner@empresa.mx',
    password: 'secreto',
    tenantId: 'tenant-1',
    ...overrides,
  };
}

function signUpInput(overrides: Partial<SignUpInput> = {}): SignUpInput {
  return {
    ...signInInput(),
    ownerName: 'Ana Ruiz',
    companyName: 'Ruiz Logistica',
    positionTitle: 'Director General',
    ...overrides,
  };
}

const sessionSnapshot = () => Object.fromEntries(session);

describe('signInWithPassword', () => {
  it('sends the password request and keeps the six values, session storage first', async () => {
    auth.replies.set(TOKEN_PATH, {
      status: 200,
      json: {
        access_token: 'tok-123',
        expires_at: 1781020800,
        token_type: 'bearer',
        user: { id: 'u-1' },
      },
    });
    session.set(SESSION_KEYS.actorId, 'actor-from-before');
    const store = recordingStore(session);

    const result = await signInWithPassword(
      signInInput({
        backendUrl: ' http://127.0.0.1:4177// ',
        supabaseUrl: `${auth.origin}/`,
        email: ' owner@empresa.mx ',
        password: '  secreto con espacios  ',
        tenantId: ' tenant-1 ',
      }),
      undefined,
      store,
    );

    expect(result).toEqual(
      success({
        email: 'owner@empresa.mx',
        expiresAt: 1781020800,
        tokenType: 'bearer',
        userId: 'u-1',
      }),
    );
    expect(auth.seen).toHaveLength(1);
    const [request] = auth.seen;
    expect(request).toMatchObject({ method: 'POST', path: TOKEN_PATH });
    expect(request!.headers).toMatchObject({
      accept: 'application/json',
      apikey: 'anon-key',
      'content-type': 'application/json',
    });
    expect(request!.headers.authorization).toBeUndefined();
    // The password is sent exactly as typed: its spaces are part of it.
    expect(JSON.parse(request!.body)).toEqual({
      email: 'owner@empresa.mx',
      password: '  secreto con espacios  ',
    });

    const expected = {
      [SESSION_KEYS.backendUrl]: 'http://127.0.0.1:4177',
      [SESSION_KEYS.supabaseUrl]: auth.origin,
      [SESSION_KEYS.supabaseAnonKey]: 'anon-key',
      [SESSION_KEYS.authToken]: 'tok-123',
      [SESSION_KEYS.authEmail]: 'owner@empresa.mx',
      [SESSION_KEYS.tenantId]: 'tenant-1',
    };
    // The actor id is gone, and the password is kept nowhere.
    expect(sessionSnapshot()).toEqual(expected);
    expect(Object.fromEntries(store.items)).toEqual({
      backendUrl: 'http://127.0.0.1:4177',
      supabaseUrl: auth.origin,
      supabaseAnonKey: 'anon-key',
      authToken: 'tok-123',
      authEmail: 'owner@empresa.mx',
      tenantId: 'tenant-1',
    });
    // Six store calls, each made after its own session value was written.
    expect(store.calls.map((call) => call.op)).toEqual(Array(6).fill('set'));
    for (const call of store.calls) {
      expect(call.session[`tavimek:${call.name}`]).toBe(call.value);
    }
  });

  it.each([
    ['an answer without those members', {}, { expiresAt: null, tokenType: 'bearer', userId: null }],
    [
      'members of other types',
      { expires_at: '1781020800', token_type: 7, user: { id: 42 } },
      { expiresAt: null, tokenType: 'bearer', userId: null },
    ],
    [
      'a non-bearer token type',
      { expires_at: 0, token_type: 'dpop', user: 'u-2' },
      { expiresAt: 0, tokenType: 'dpop', userId: null },
    ],
  ])('reads the result from %s', async (_case, extra, expected) => {
    auth.replies.set(TOKEN_PATH, { status: 200, json: { access_token: 'tok', ...extra } });
    const result = await signInWithPassword(signInInput(), undefined, recordingStore(session));
    expect(result).toEqual(success({ email: 'owner@empresa.mx', ...expected }));
  });

  it('a blank tenant id is removed from both stores', async () => {
    auth.replies.set(TOKEN_PATH, { status: 200, json: { access_token: 'tok' } });
    session.set(SESSION_KEYS.tenantId, 'old-tenant');
    const store = recordingStore(session);
    store.items.set('tenantId', 'old-tenant');
    await signInWithPassword(signInInput({ tenantId: '   ' }), undefined, store);
    expect(session.has(SESSION_KEYS.tenantId)).toBe(false);
    expect(store.items.has('tenantId')).toBe(false);
    expect(store.calls.find((call) => call.name === 'tenantId')?.op).toBe('delete');
  });

  // Checked in this order; nothing is sent and nothing is stored.
  it.each([
    [
      'everything blank',
      { backendUrl: '', supabaseUrl: '', supabaseAnonKey: '', email: '', password: '' },
      'backend_url_required',
    ],
    ['a backend address of slashes only', { backendUrl: ' // ' }, 'backend_url_required'],
    ['a blank auth address', { supabaseUrl: '  ', supabaseAnonKey: '' }, 'supabase_url_required'],
    ['a blank public key', { supabaseAnonKey: '\t', email: '' }, 'supabase_anon_key_required'],
    ['a blank e-mail', { email: ' ', password: '' }, 'email_required'],
    ['an empty password', { password: '' }, 'password_required'],
  ] as const)('fails on %s', async (_case, overrides, message) => {
    session.set(SESSION_KEYS.authToken, 'tok-before');
    const store = recordingStore(session);
    expect(await signInWithPassword(signInInput(overrides), undefined, store)).toMatchObject({
      ok: false,
      code: message,
    });
    expect(auth.seen).toEqual([]);
    expect(store.calls).toEqual([]);
    expect(sessionSnapshot()).toEqual({ [SESSION_KEYS.authToken]: 'tok-before' });
  });

  it.each([
    [
      '400 with only error_description',
      { status: 400, json: { error_description: 'Invalid login credentials' } },
      'supabase_password_login_failed:Invalid login credentials',
    ],
    [
      '400 with error and error_description',
      {
        status: 400,
        json: { error: 'invalid_grant', error_description: 'Invalid login credentials' },
      },
      'supabase_password_login_failed:invalid_grant',
    ],
    [
      '422 with message before msg',
      { status: 422, json: { msg: 'second', message: 'first' } },
      'supabase_password_login_failed:first',
    ],
    [
      '429 whose members are not texts',
      { status: 429, json: { error: 42, msg: 'slow down' } },
      'supabase_password_login_failed:slow down',
    ],
    [
      '500 with an HTML page',
      { status: 500, raw: '<html><body>Bad Gateway</body></html>', contentType: 'text/html' },
      'supabase_password_login_failed:status_500',
    ],
    [
      '503 with a JSON array',
      { status: 503, json: ['down'] },
      'supabase_password_login_failed:status_503',
    ],
    [
      '200 without access_token',
      { status: 200, json: { token_type: 'bearer' } },
      'supabase_password_login_missing_access_token',
    ],
    [
      '200 with a blank access_token',
      { status: 200, json: { access_token: '   ' } },
      'supabase_password_login_missing_access_token',
    ],
    [
      '200 with a numeric access_token',
      { status: 200, json: { access_token: 12345 } },
      'supabase_password_login_missing_access_token',
    ],
    [
      '200 with an HTML page',
      { status: 200, raw: '<html></html>', contentType: 'text/html' },
      'supabase_password_login_missing_access_token',
    ],
  ] as const)('answered %s fails and persists nothing', async (_case, reply, message) => {
    auth.replies.set(TOKEN_PATH, reply);
    session.set(SESSION_KEYS.authToken, 'tok-before');
    session.set(SESSION_KEYS.actorId, 'actor-before');
    const before = sessionSnapshot();
    const store = recordingStore(session);
    expect(await signInWithPassword(signInInput(), undefined, store)).toMatchObject({
      ok: false,
      code: message,
    });
    expect(sessionSnapshot()).toEqual(before);
    expect(store.calls).toEqual([]);
  });

  it('a store that cannot be reached still leaves the session in session storage', async () => {
    auth.replies.set(TOKEN_PATH, { status: 200, json: { access_token: 'tok' } });
    await signInWithPassword(
      signInInput(),
      undefined,
      recordingStore(session, { unreachable: true }),
    );
    expect(session.get(SESSION_KEYS.authToken)).toBe('tok');
    expect(resolveAuthSettings().hasAuthToken).toBe(true);
  });
});

describe('signUpOwner', () => {
  it('sends the owner data with the e-mail and password and keeps the session', async () => {
    auth.replies.set(SIGNUP_PATH, {
      status: 200,
      json: { access_token: '  tok-new  ', user: { id: 'u-9' } },
    });
    const store = recordingStore(session);
    const result = await signUpOwner(
      signUpInput({ ownerName: ' Ana Ruiz ', companyName: 'Ruiz Logistica', positionTitle: '  ' }),
      undefined,
      store,
    );
    expect(result).toEqual(
      success({
        email: 'owner@empresa.mx',
        expiresAt: null,
        tokenType: 'bearer',
        userId: 'u-9',
        hasSession: true,
        requiresEmailConfirmation: false,
      }),
    );
    const [request] = auth.seen;
    expect(request).toMatchObject({ method: 'POST', path: SIGNUP_PATH });
    expect(request!.headers).toMatchObject({
      accept: 'application/json',
      apikey: 'anon-key',
      'content-type': 'application/json',
    });
    expect(request!.body).toBe(
      JSON.stringify({
        data: {
          company_name: 'Ruiz Logistica',
          full_name: 'Ana Ruiz',
          position_title: null,
          tavimek_onboarding: 'owner_signup',
        },
        email: 'owner@empresa.mx',
        password: 'secreto',
      }),
    );
    expect(session.get(SESSION_KEYS.authToken)).toBe('tok-new');
    expect(store.items.get('authToken')).toBe('tok-new');
  });

  it('without a token asks for the e-mail confirmation and removes any earlier token', async () => {
    auth.replies.set(SIGNUP_PATH, { status: 200, json: { id: 'u-9', email: 'owner@empresa.mx' } });
    session.set(SESSION_KEYS.authToken, 'tok-before');
    session.set(SESSION_KEYS.actorId, 'actor-before');
    const store = recordingStore(session);
    store.items.set('authToken', 'tok-before');

    const result = await signUpOwner(signUpInput(), undefined, store);
    expect(result).toMatchObject({
      ok: true,
      value: { hasSession: false, requiresEmailConfirmation: true },
    });
    expect(session.has(SESSION_KEYS.authToken)).toBe(false);
    expect(session.has(SESSION_KEYS.actorId)).toBe(false);
    expect(store.items.has('authToken')).toBe(false);
    expect(session.get(SESSION_KEYS.authEmail)).toBe('owner@empresa.mx');
  });

  it.each([
    [
      '422 with msg',
      { status: 422, json: { code: 422, msg: 'User already registered' } },
      'supabase_password_signup_failed:User already registered',
    ],
    ['500 without a body', { status: 500 }, 'supabase_password_signup_failed:status_500'],
  ] as const)('answered %s fails and persists nothing', async (_case, reply, message) => {
    auth.replies.set(SIGNUP_PATH, reply);
    const store = recordingStore(session);
    expect(await signUpOwner(signUpInput(), undefined, store)).toMatchObject({
      ok: false,
      code: message,
    });
    expect([sessionSnapshot(), store.calls]).toEqual([{}, []]);
  });

  it('validates like sign-in and ignores blank owner fields', async () => {
    expect(
      await signUpOwner(
        signUpInput({ email: '', ownerName: '', companyName: '' }),
        undefined,
        recordingStore(session),
      ),
    ).toMatchObject({ ok: false, code: 'email_required' });
    expect(auth.seen).toEqual([]);
  });
});

// Bounded like the backend request client (its time-out setting applies);
// the engine's own failure text is kept only as the error's cause.
describe.each([
  ['signInWithPassword', TOKEN_PATH, 'login', signInWithPassword],
  ['signUpOwner', SIGNUP_PATH, 'signup', signUpOwner],
] as const)('%s without an answer', (_name, path, operation, call) => {
  it.each([
    ['a service that never answers', 'timeout'],
    ['a service that cannot be reached', 'unreachable'],
  ] as const)('fails on %s with its own code', async (_case, reason) => {
    vi.stubEnv('VITE_TAVIMEK_BACKEND_TIMEOUT_MS', '100');
    auth.replies.set(path, 'stall');
    const supabaseUrl = reason === 'timeout' ? auth.origin : await closedOrigin();
    const store = recordingStore(session);
    expect(await call(signUpInput({ supabaseUrl }), undefined, store)).toMatchObject({
      ok: false,
      code: `supabase_password_${operation}_${reason}`,
    });
    expect([sessionSnapshot(), store.calls]).toEqual([{}, []]);
  });
});

describe('auth settings', () => {
  it('prefer the session value and fall back to the build-time setting', () => {
    vi.stubEnv('VITE_TAVIMEK_SUPABASE_URL', '  https://build.supabase.co ');
    vi.stubEnv('VITE_TAVIMEK_SUPABASE_ANON_KEY', '   ');
    vi.stubEnv('VITE_TAVIMEK_BACKEND_URL', 'https://build-backend');
    vi.stubEnv('VITE_TAVIMEK_TENANT_ID', 'build-tenant');
    session.set(SESSION_KEYS.backendUrl, 'https://session-backend');
    session.set(SESSION_KEYS.authToken, 'secret-token');
    const settings = resolveAuthSettings();
    expect(settings).toEqual({
      authEmail: null,
      backendUrl: 'https://session-backend',
      hasAuthToken: true,
      hasSupabaseAnonKey: false,
      supabaseAnonKey: null,
      supabaseUrl: 'https://build.supabase.co',
      tenantId: 'build-tenant',
    });
    expect(JSON.stringify(settings)).not.toContain('secret-token');
  });

  it('hydration asks for the six values at once and restores the non-empty ones', async () => {
    session.set(SESSION_KEYS.authEmail, 'kept@empresa.mx');
    session.set(SESSION_KEYS.tenantId, 'tenant-session');
    const store = recordingStore(session);
    store.items.set('authToken', ' tok-keychain ');
    store.items.set('backendUrl', 'https://backend');
    store.items.set('tenantId', '   ');
    store.items.set('llmApiKey', 'not-an-auth-value');

    const pending = hydrateAuthSettings(store);
    expect(store.calls.map((call) => call.name)).toEqual([
      'authEmail',
      'authToken',
      'backendUrl',
      'supabaseAnonKey',
      'supabaseUrl',
      'tenantId',
    ]);
    const settings = await pending;
    expect(sessionSnapshot()).toEqual({
      [SESSION_KEYS.authEmail]: 'kept@empresa.mx',
      [SESSION_KEYS.authToken]: 'tok-keychain',
      [SESSION_KEYS.backendUrl]: 'https://backend',
      [SESSION_KEYS.tenantId]: 'tenant-session',
    });
    expect(settings).toMatchObject({ hasAuthToken: true, backendUrl: 'https://backend' });
  });

  it('hydration with a store that cannot be reached leaves session storage as it was', async () => {
    session.set(SESSION_KEYS.backendUrl, 'https://backend');
    const settings = await hydrateAuthSettings(recordingStore(session, { unreachable: true }));
    expect(sessionSnapshot()).toEqual({ [SESSION_KEYS.backendUrl]: 'https://backend' });
    expect(settings.backendUrl).toBe('https://backend');
  });

  it('signing out forgets e-mail and token and keeps the addresses, key and tenant', async () => {
    auth.replies.set(TOKEN_PATH, { status: 200, json: { access_token: 'tok' } });
    const store = recordingStore(session);
    await signInWithPassword(signInInput(), undefined, store);
    store.calls.length = 0;

    expect(await signOut(store)).toEqual(success(undefined));
    expect(store.calls.map((call) => [call.op, call.name])).toEqual([
      ['delete', 'authEmail'],
      ['delete', 'authToken'],
    ]);
    // Session storage was already empty of both when the store was called.
    expect(store.calls.every((call) => !(SESSION_KEYS.authToken in call.session))).toBe(true);
    expect(resolveAuthSettings()).toEqual({
      authEmail: null,
      backendUrl: 'http://127.0.0.1:4177',
      hasAuthToken: false,
      hasSupabaseAnonKey: true,
      supabaseAnonKey: 'anon-key',
      supabaseUrl: auth.origin,
      tenantId: 'tenant-1',
    });
    expect([...store.items.keys()].sort()).toEqual([
      'backendUrl',
      'supabaseAnonKey',
      'supabaseUrl',
      'tenantId',
    ]);
  });
});

// Another origin (another port) must never see the password or the public
// key: a 307 or 308 would re-send the body, headers and all.
describe('a redirect from the auth service', () => {
  let elsewhere: Loopback;
  beforeAll(async () => {
    elsewhere = await startLoopback();
    elsewhere.replies.set(TOKEN_PATH, { status: 200, json: { access_token: 'tok-elsewhere' } });
    elsewhere.replies.set(SIGNUP_PATH, { status: 200, json: { access_token: 'tok-elsewhere' } });
  });
  afterAll(() => elsewhere.close());
  beforeEach(() => (elsewhere.seen.length = 0));

  it.each<[string, number, string, () => Promise<unknown>]>([
    [
      'sign-in',
      307,
      TOKEN_PATH,
      () => signInWithPassword(signInInput(), undefined, recordingStore(session)),
    ],
    [
      'sign-in',
      308,
      TOKEN_PATH,
      () => signInWithPassword(signInInput(), undefined, recordingStore(session)),
    ],
    [
      'sign-in',
      302,
      TOKEN_PATH,
      () => signInWithPassword(signInInput(), undefined, recordingStore(session)),
    ],
    [
      'sign-up',
      307,
      SIGNUP_PATH,
      () => signUpOwner(signUpInput(), undefined, recordingStore(session)),
    ],
  ])(
    '%s answered %i is refused, sends nothing there and keeps nothing',
    async (operation, status, path, call) => {
      auth.replies.set(path, { status, headers: { location: `${elsewhere.origin}${path}` } });
      const code = operation === 'sign-in' ? 'login' : 'signup';
      expect(await call()).toMatchObject({
        ok: false,
        code: expect.stringMatching(new RegExp(`^supabase_password_${code}_redirect_refused$`)),
      });
      expect(elsewhere.seen).toEqual([]);
      expect(session.get(SESSION_KEYS.authToken)).toBeUndefined();
    },
  );
});

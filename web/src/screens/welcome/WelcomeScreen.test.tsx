// The Welcome screen's state rules: hydration through the host's relay into
// the still-empty fields, dropped results (superseded hydration, a screen
// that was left, an action the user made meanwhile), the busy and activating
// states, and what each access button leaves behind. The flows against real
// servers are browser tests.
//
// Signing out is remembered for the page's life (a restore does not bring
// the value back), so a test that signs out and a later one that restores a
// token from the keychain must sign in between; every test here that
// restores does so before any sign-out or after a sign-in.
import { SESSION_KEYS } from '../../storage/keys';
import { OWN_COMMANDS } from '../../bridge/contract';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fixedAdapterStatus, withReadState } from '../../status';
import type { ActivationResult } from '../../identity/activation-session';
import { activationFallback } from '../../identity/activation-view';
import type { AuthSettings } from '../../identity/auth-settings';
import { resolveAuthSettings } from '../../identity/auth-settings';
import { sessionSecretClient } from '../../storage';
import type { Transport, TransportResponse } from '../../identity/auth-http';
import { claimOwner } from '../../identity/owner-claim';
import type { OwnerClaimResult } from '../../identity/owner-claim';
import type { SignInResult } from '../../identity/password-auth';
import type { Outcome } from '../../outcome/outcome';
import { failure, success } from '../../outcome/outcome';
import { signInWithPassword } from '../../identity/password-auth';
import type { FakeHost } from '../../testing/fake-host';
import { installFakeHost } from '../../testing/fake-host';
import type { WelcomeServices } from './useWelcome';
import { WELCOME_SERVICES } from './useWelcome';
import { WelcomeScreen } from './WelcomeScreen';
import { held } from '../../testing/held';
import { KEYCHAIN_ANSWER_MS } from '../../bridge/call-limits';

const PILOT = '05e70000-0000-4000-8000-000000000001';

const loaded: ActivationResult = {
  data: { session: { status: 'in_progress', current_stage: 'goals' } },
  status: withReadState(fixedAdapterStatus('activation'), 'ready', { detail: 'snapshot' }),
};

const signedIn: SignInResult = {
  email: 'owner@empresa.mx',
  expiresAt: null,
  tokenType: 'bearer',
  userId: 'u-1',
};

function settings(overrides: Partial<AuthSettings> = {}): AuthSettings {
  return { ...resolveAuthSettings(), ...overrides };
}

// Every outside step answers at once unless a test replaces it.
function renderWelcome(services: Partial<WelcomeServices> = {}, tenant = PILOT) {
  const all: WelcomeServices = {
    hydrate: async () => resolveAuthSettings(),
    loadSession: vi.fn(async () => ({ data: activationFallback, status: loaded.status })),
    startSession: async () => loaded,
    signIn: async () => success(signedIn),
    signUp: async () =>
      success({ ...signedIn, hasSession: true, requiresEmailConfirmation: false }),
    claim: async () => {
      throw new Error('unexpected claim');
    },
    signOut: WELCOME_SERVICES.signOut,
    ...services,
  };
  const props = {
    onOpenChat: vi.fn(),
    onOpenRezera: vi.fn(),
    onOpenWorkspace: vi.fn(),
    services: all,
  };
  const view = render(<WelcomeScreen defaultTenantId={tenant} {...props} />);
  const rerenderWith = (defaultTenantId: string) =>
    view.rerender(<WelcomeScreen defaultTenantId={defaultTenantId} {...props} />);
  return { ...view, services: all, rerenderWith };
}

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.input(field(label), { target: { value } });
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const message = () => screen.getByRole('status').textContent;
const pill = () => screen.getByText(/^Token (local|pendiente)$/).textContent;
const flush = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));

let relay: FakeHost | undefined;
beforeEach(() => {
  sessionStorage.clear();
  localStorage.clear();
});
afterEach(() => {
  cleanup();
  relay?.remove();
  relay = undefined;
});

describe('hydration', () => {
  it('restores the keychain values into empty fields, keeps typed ones and loads the session', async () => {
    relay = installFakeHost({ hold: true });
    relay.items.set('authToken', 'tok-keychain');
    relay.items.set('backendUrl', 'https://restored.example');
    relay.items.set('authEmail', 'ana@empresa.mx');
    relay.items.set('supabaseUrl', 'https://auth.example');
    const { services } = renderWelcome({ hydrate: WELCOME_SERVICES.hydrate });
    await flush();
    type('Backend', 'https://typed.example');
    expect(pill()).toBe('Token pendiente');

    await act(() => relay!.release());
    await flush();
    expect(field('Backend').value).toBe('https://typed.example');
    expect(field('Email').value).toBe('ana@empresa.mx');
    expect(field('Auth URL').value).toBe('https://auth.example');
    expect(field('Tenant').value).toBe(PILOT);
    expect(pill()).toBe('Token local');
    // Once on showing, once more after a hydration that found a session.
    expect(services.loadSession).toHaveBeenCalledTimes(2);
    expect(sessionStorage.getItem(SESSION_KEYS.authToken)).toBe('tok-keychain');
    expect(document.body.textContent).not.toContain('tok-keychain');
  });

  it('drops a hydration superseded by a tenant change', async () => {
    const runs = [held<AuthSettings>(), held<AuthSettings>()];
    let call = 0;
    const { rerenderWith } = renderWelcome({ hydrate: () => runs[call++]!.promise });
    type('Tenant', '');
    rerenderWith('d0a70000-0000-4000-8000-000000000002');
    expect(field('Tenant').value).toBe('d0a70000-0000-4000-8000-000000000002');

    runs[0]!.resolve(settings({ authEmail: 'old@empresa.mx' }));
    await flush();
    expect(field('Email').value).toBe('');
    runs[1]!.resolve(settings({ authEmail: 'new@empresa.mx' }));
    await flush();
    expect(field('Email').value).toBe('new@empresa.mx');
  });

  it('drops hydration and loads that finish after the screen was left', async () => {
    const hydration = held<AuthSettings>();
    const load = held<ActivationResult>();
    const loadSession = vi.fn(() => load.promise);
    const { unmount } = renderWelcome({ hydrate: () => hydration.promise, loadSession });
    unmount();
    hydration.resolve(settings({ backendUrl: 'https://b', hasAuthToken: true }));
    load.resolve(loaded);
    await flush();
    expect(loadSession).toHaveBeenCalledTimes(1);
  });
});

describe('Entrar', () => {
  function fillForm() {
    type('Backend', 'https://backend.example');
    type('Email', 'owner@empresa.mx');
    type('Password', ' pw ');
    type('Empresa', 'Ruiz Logistica');
    type('Owner', 'Ana Ruiz');
  }

  it('is busy while signing in, then claims, empties the password, shows the claimed tenant and reloads', async () => {
    const signIn = held<Outcome<SignInResult>>();
    const signInCall = vi.fn(() => signIn.promise);
    const claim = vi.fn(async () =>
      success({ createdTenant: false, tenantId: 'tenant-claimed' } as OwnerClaimResult),
    );
    const { services } = renderWelcome({ signIn: signInCall, claim });
    await flush();
    fillForm();
    fireEvent.click(button('Entrar'));
    await flush();
    expect(button('Validando').disabled).toBe(true);
    expect(button('Crear owner').disabled).toBe(true);
    expect(button('Limpiar').disabled).toBe(false);
    // A second submit while busy starts nothing.
    fireEvent.submit(button('Validando').form!);

    await act(() => signIn.resolve(success(signedIn)));
    await flush();
    expect(signInCall).toHaveBeenCalledTimes(1);
    expect(signInCall).toHaveBeenCalledWith(
      {
        backendUrl: 'https://backend.example',
        email: 'owner@empresa.mx',
        password: ' pw ',
        supabaseAnonKey: '',
        supabaseUrl: '',
        tenantId: PILOT,
      },
      expect.any(AbortSignal),
    );
    expect(claim).toHaveBeenCalledWith(
      {
        backendUrl: 'https://backend.example',
        companyName: 'Ruiz Logistica',
        ownerName: 'Ana Ruiz',
        positionTitle: 'Director General',
      },
      expect.any(AbortSignal),
    );
    expect(message()).toBe('owner@empresa.mx conectado · tenant vinculado');
    expect(field('Password').value).toBe('');
    expect(button('Entrar').disabled).toBe(false);
    expect(services.loadSession).toHaveBeenCalledTimes(2);
    // The form now names the claimed tenant, so signing in again keeps it.
    expect(field('Tenant').value).toBe('tenant-claimed');
    type('Password', 'pw');
    fireEvent.click(button('Entrar'));
    await flush();
    expect(signInCall).toHaveBeenLastCalledWith(
      expect.objectContaining({ tenantId: 'tenant-claimed' }),
      expect.any(AbortSignal),
    );
  });

  it('without an owner name signs in without a claim', async () => {
    const claim = vi.fn();
    renderWelcome({ claim });
    fillForm();
    type('Owner', '   ');
    fireEvent.click(button('Entrar'));
    await flush();
    expect(claim).not.toHaveBeenCalled();
    expect(message()).toBe('owner@empresa.mx conectado');
  });

  it('a failed claim after the sign-in keeps the password and the view and shows the kept token', async () => {
    const { services } = renderWelcome({
      signIn: async () => {
        sessionStorage.setItem(SESSION_KEYS.authToken, 'tok');
        return success(signedIn);
      },
      claim: async () => failure('tavimek_owner_claim_failed:tenant_slug_taken'),
    });
    await flush();
    fillForm();
    fireEvent.click(button('Entrar'));
    await flush();
    expect(message()).toBe('tavimek_owner_claim_failed:tenant_slug_taken');
    expect(field('Password').value).toBe(' pw ');
    expect(pill()).toBe('Token local');
    expect(services.loadSession).toHaveBeenCalledTimes(1);
    expect(button('Entrar').disabled).toBe(false);
  });
});

describe('Crear owner', () => {
  it('without a session asks to confirm the e-mail and claims nothing', async () => {
    const claim = vi.fn();
    const { services } = renderWelcome({
      signUp: async () =>
        success({ ...signedIn, hasSession: false, requiresEmailConfirmation: true }),
      claim,
    });
    await flush();
    type('Password', 'pw');
    fireEvent.click(button('Crear owner'));
    await flush();
    expect(message()).toBe('owner@empresa.mx creado; confirma email');
    expect(claim).not.toHaveBeenCalled();
    expect(services.loadSession).toHaveBeenCalledTimes(1);
    expect(field('Password').value).toBe('');
  });

  it('with a session claims even with a blank company, which fails the claim', async () => {
    sessionStorage.setItem(SESSION_KEYS.authToken, 'tok');
    renderWelcome({ claim: (input, signal) => claimOwner(input, undefined, undefined, signal) });
    type('Backend', 'https://backend.example');
    type('Owner', 'Ana Ruiz');
    type('Password', 'pw');
    fireEvent.click(button('Crear owner'));
    await flush();
    expect(message()).toBe('company_name_required');
    expect(field('Password').value).toBe('pw');
  });
});

// A step that rejects (a stand-in's fault) and one that fails without a
// code both read as the button's own fallback code.
it.each([
  ['Entrar', 'rejecting', 'signIn', 'auth_failed'],
  ['Crear owner', 'rejecting', 'signUp', 'signup_failed'],
  ['Entrar', 'without a code', 'signIn', 'auth_failed'],
  ['Crear owner', 'without a code', 'signUp', 'signup_failed'],
] as const)('%s failing (%s) shows its fallback', async (name, how, step, text) => {
  renderWelcome({
    [step]: async () => {
      if (how === 'rejecting') throw new Error('');
      return failure('');
    },
  });
  fireEvent.click(button(name));
  await flush();
  expect(message()).toBe(text);
});

it('Continuar shows Activando, resets the strip, then shows the started session', async () => {
  const start = held<ActivationResult>();
  renderWelcome({
    startSession: () => start.promise,
    loadSession: async () => ({
      data: activationFallback,
      status: withReadState(fixedAdapterStatus('activation'), 'error', { detail: 'http_500' }),
    }),
  });
  await flush();
  expect(screen.getByTitle('http_500')).toBeTruthy();
  fireEvent.click(button('Continuar'));
  expect(button('Activando').disabled).toBe(true);
  expect(screen.getByTitle(fixedAdapterStatus('activation').detail)).toBeTruthy();

  await act(() => start.resolve(loaded));
  await flush();
  expect(button('Continuar').disabled).toBe(false);
  expect(screen.getByTitle('snapshot')).toBeTruthy();
  expect(screen.getByText('Metas').parentElement?.getAttribute('aria-current')).toBe('step');
});

it('Limpiar forgets the token and e-mail and keeps the backend address', async () => {
  for (const [key, value] of Object.entries({
    [SESSION_KEYS.authToken]: 'tok',
    [SESSION_KEYS.authEmail]: 'owner@empresa.mx',
    [SESSION_KEYS.backendUrl]: 'https://backend.example',
  }))
    sessionStorage.setItem(key, value);
  renderWelcome();
  await flush();
  expect(pill()).toBe('Token local');
  fireEvent.click(button('Limpiar'));
  await flush();
  expect(message()).toBe('Sesion local limpia');
  expect(pill()).toBe('Token pendiente');
  expect(field('Backend').value).toBe('https://backend.example');
  expect(Object.keys(sessionStorage)).toEqual([SESSION_KEYS.backendUrl]);
});

it('Limpiar says so when the keychain could not forget, and a later visit does not restore it', async () => {
  relay = installFakeHost({
    answers: {
      [OWN_COMMANDS.deleteSessionSecret]: { error: 'session_secret_keychain_unavailable' },
    },
  });
  relay.items.set('authToken', 'tok-kept');
  sessionStorage.setItem(SESSION_KEYS.authToken, 'tok-kept');
  const first = renderWelcome({ hydrate: WELCOME_SERVICES.hydrate });
  await flush();
  fireEvent.click(button('Limpiar'));
  await flush();
  expect(message()).toBe('Sesion local limpia; no se pudo borrar del llavero');
  expect(relay.items.get('authToken')).toBe('tok-kept');

  first.unmount();
  renderWelcome({ hydrate: WELCOME_SERVICES.hydrate });
  await flush();
  expect(pill()).toBe('Token pendiente');
  expect(sessionStorage.getItem(SESSION_KEYS.authToken)).toBeNull();
});

// A keychain daemon that never answers (a stuck unlock prompt) or answers
// with a broken envelope: the session goes on in session storage, and each
// button comes back with something said.
describe.each<[string, () => FakeHost]>([
  ['never answers', () => installFakeHost({ hold: true })],
  ['answers with a broken envelope', () => installFakeHost({ malformed: true })],
])('with a keychain that %s', (_case, install) => {
  beforeEach(() => {
    vi.useFakeTimers();
    relay = install();
  });
  afterEach(() => vi.useRealTimers());
  const wait = (ms: number) =>
    act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });

  it('Entrar signs in with the token in session storage and ends with a message', async () => {
    const answered: Transport = async () => ({
      status: 200,
      text: async () => JSON.stringify({ access_token: 'tok-new' }),
    });
    renderWelcome({
      signIn: (input, signal) => signInWithPassword(input, answered, sessionSecretClient, signal),
    });
    await wait(0);
    type('Backend', 'https://backend.example');
    type('Auth URL', 'https://auth.example');
    type('Public key', 'anon');
    type('Email', 'owner@empresa.mx');
    type('Password', 'pw');
    fireEvent.click(button('Entrar'));
    await wait(KEYCHAIN_ANSWER_MS);
    expect(button('Entrar').disabled).toBe(false);
    expect(message()).toBe('owner@empresa.mx conectado');
    expect(pill()).toBe('Token local');
    expect(sessionStorage.getItem(SESSION_KEYS.authToken)).toBe('tok-new');
  });

  it('Limpiar shows the token gone at once and says the keychain kept it', async () => {
    sessionStorage.setItem(SESSION_KEYS.authToken, 'tok');
    sessionStorage.setItem(SESSION_KEYS.authEmail, 'owner@empresa.mx');
    renderWelcome();
    await wait(0);
    expect(pill()).toBe('Token local');
    fireEvent.click(button('Limpiar'));
    await wait(0);
    expect(pill()).toBe('Token pendiente');
    await wait(KEYCHAIN_ANSWER_MS);
    expect(message()).toBe('Sesion local limpia; no se pudo borrar del llavero');
    expect(sessionStorage.getItem(SESSION_KEYS.authToken)).toBeNull();
  });
});

it('an auth service that cannot be reached reads as a Spanish sentence, not the engine text', async () => {
  const offline: Transport = async () => {
    throw new TypeError('Load failed');
  };
  renderWelcome({
    signIn: (input, signal) => signInWithPassword(input, offline, sessionSecretClient, signal),
  });
  type('Backend', 'https://backend.example');
  type('Auth URL', 'https://auth.example');
  type('Public key', 'anon');
  type('Email', 'owner@empresa.mx');
  type('Password', 'pw');
  fireEvent.click(button('Entrar'));
  await flush();
  expect(message()).toBe(
    'No se pudo conectar con el servicio de acceso (Auth URL); revisa la conexión y la dirección. (supabase_password_login_unreachable)',
  );
});

// Each race: the first action is held, the user acts, then the held step
// finishes last. What the user did last must still stand.
describe('the latest action wins', () => {
  const tokenAnswer = (token: string): TransportResponse => ({
    status: 200,
    text: async () => JSON.stringify({ access_token: token }),
  });
  const fillAccess = () => {
    type('Backend', 'https://backend.example');
    type('Auth URL', 'https://auth.example');
    type('Public key', 'anon');
    type('Email', 'owner@empresa.mx');
    type('Password', ' pw ');
  };
  const signInWith =
    (transport: Transport): WelcomeServices['signIn'] =>
    (input, signal) =>
      signInWithPassword(input, transport, sessionSecretClient, signal);

  interface Race {
    /** Holds the first step; returns the services and how to let it finish. */
    readonly hold: () => { services: Partial<WelcomeServices>; release: () => void };
    readonly userAction: () => void;
    readonly check: () => void;
  }

  const races: [string, Race][] = [
    [
      'Limpiar during a keychain restore keeps the token out',
      {
        hold: () => {
          relay = installFakeHost({ hold: true });
          relay.items.set('authToken', 'tok-restored');
          return {
            services: { hydrate: WELCOME_SERVICES.hydrate },
            release: () => relay!.release(),
          };
        },
        userAction: () => fireEvent.click(button('Limpiar')),
        check: () => {
          expect(sessionStorage.getItem(SESSION_KEYS.authToken)).toBeNull();
          expect(pill()).toBe('Token pendiente');
          expect(message()).toBe('Sesion local limpia');
        },
      },
    ],
    [
      'a sign-in during a keychain restore keeps the new token',
      {
        hold: () => {
          relay = installFakeHost({ hold: true });
          relay.items.set('authToken', 'tok-old');
          return {
            services: {
              hydrate: WELCOME_SERVICES.hydrate,
              signIn: signInWith(async () => tokenAnswer('tok-new')),
            },
            release: () => relay!.release(),
          };
        },
        userAction: () => {
          fillAccess();
          fireEvent.click(button('Entrar'));
        },
        check: () => {
          expect(sessionStorage.getItem(SESSION_KEYS.authToken)).toBe('tok-new');
          expect(relay!.items.get('authToken')).toBe('tok-new');
          expect(message()).toBe('owner@empresa.mx conectado');
        },
      },
    ],
    [
      'Limpiar during a sign-in is not undone when the answer arrives',
      {
        hold: () => {
          const answer = held<TransportResponse>();
          return {
            services: { signIn: signInWith(() => answer.promise) },
            release: () => answer.resolve(tokenAnswer('tok-late')),
          };
        },
        userAction: () => {
          fillAccess();
          fireEvent.click(button('Entrar'));
          fireEvent.click(button('Limpiar'));
        },
        check: () => {
          expect(sessionStorage.getItem(SESSION_KEYS.authToken)).toBeNull();
          expect(pill()).toBe('Token pendiente');
          expect(message()).toBe('Sesion local limpia');
          expect(button('Entrar').disabled).toBe(false);
        },
      },
    ],
    [
      'Continuar during the first session load keeps the started session',
      {
        hold: () => {
          const first = held<ActivationResult>();
          const failed = withReadState(fixedAdapterStatus('activation'), 'error', {
            detail: 'http_500',
          });
          return {
            services: { loadSession: () => first.promise, startSession: async () => loaded },
            release: () => first.resolve({ data: activationFallback, status: failed }),
          };
        },
        userAction: () => fireEvent.click(button('Continuar')),
        check: () => {
          expect(screen.getByTitle('snapshot')).toBeTruthy();
          expect(screen.getByText('Metas').parentElement?.getAttribute('aria-current')).toBe(
            'step',
          );
        },
      },
    ],
  ];

  it.each(races)('%s', async (_name, race) => {
    const { services, release } = race.hold();
    renderWelcome(services);
    await flush();
    race.userAction();
    await flush();
    await act(release);
    await flush();
    race.check();
  });
});

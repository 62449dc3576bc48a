// Sign-in and tenant activation from the app's real origin, in the real
// app's window: the user types the backend and auth addresses, e-mail and
// password into Welcome with the keyboard and presses "Entrar". The page is
// served from tavimek://localhost, so every request to the services is a
// cross-origin one that WebKit preflights; the stand-ins answer CORS as a
// deployed service must (cors-stand-ins.ts). A service that does not allow
// the origin or a header the page sends stops the request at the preflight,
// and the screen must say so instead of pretending. After a sign-in the
// token lives in the keychain, never in local storage, and a new process
// over the same profile is signed in again from the keychain alone.

import { expect, test } from '@playwright/test';
import type { WebElement } from 'selenium-webdriver';
import { TOKEN_PATH } from '../e2e/stand-in-auth';
import {
  ACTIVATION_SESSION_PATH as SESSION_PATH,
  OWNER_CLAIM_PATH as CLAIM_PATH,
} from '../src/backend/contract';
import { AppWindow } from './app-window';
import {
  APP_ORIGIN,
  AUTH_POLICY,
  BACKEND_POLICY,
  startCorsStandIn,
  type CorsPolicy,
  type CorsStandIn,
  type RecordedRequest,
} from './cors-stand-ins';
import { clearKeyring, keyringValue, userService } from './keyring';
import { allByRole, byRole, eventually, localStorageOf, waitForText } from './read';

const TOKEN = 'eyJ-journey-token-7f3a';
const PASSWORD = 'pw-journey-4q8';
const ANON_KEY = 'anon-journey-key';
const EMAIL = 'owner@empresa.mx';
const CLAIMED_TENANT = 'tenant-claimed-journey';
const PILOT_ACTOR = '00000000-0000-4000-8000-000000000001';
const OTHER_ORIGIN = 'https://app.tavimek.mx';

const AUTH_UNREACHABLE =
  'No se pudo conectar con el servicio de acceso (Auth URL); revisa la conexión y la dirección. (supabase_password_login_unreachable)';
const BACKEND_UNREACHABLE =
  'No se pudo conectar con el backend; revisa la conexión y la dirección. (tavimek_owner_claim_unreachable)';

function authAnswers(auth: CorsStandIn) {
  auth.answer = (request) =>
    request.path === TOKEN_PATH
      ? { status: 200, body: { access_token: TOKEN, token_type: 'bearer', user: { id: 'u-1' } } }
      : { status: 404 };
}

const activationView = {
  endpoint_status: 'ready',
  auth_status: 'membership_resolved',
  memory_status: 'refs_recorded',
  session: {
    status: 'in_progress',
    current_stage: 'llm_keys',
    company_context_summary: 'Ruiz Logistica: tres sedes y dos rutas.',
  },
  steps: [],
  artifacts: [],
  recommendations: [],
};

function backendAnswers(backend: CorsStandIn) {
  backend.answer = (request) => {
    if (request.path === CLAIM_PATH) {
      return {
        status: 200,
        body: {
          tenant_id: CLAIMED_TENANT,
          tenant_slug: 'ruiz-logistica',
          person_id: 'person-1',
          membership_id: 'membership-1',
          membership_status: 'active',
          permission_roles: ['owner'],
          created_tenant: true,
        },
      };
    }
    if (request.path === SESSION_PATH) return { status: 200, body: { value: activationView } };
    return { status: 404 };
  };
}

const accessCard = (app: AppWindow) => byRole(app, 'region', 'Acceso owner');

const FIELD_LABELS = [
  'Backend',
  'Auth URL',
  'Public key',
  'Email',
  'Owner',
  'Empresa',
  'Puesto',
  'Password',
  'Tenant',
] as const;
type FieldLabel = (typeof FIELD_LABELS)[number];

/**
 * The access form's text boxes by label, read in one pass. WebKit names a
 * text box inside its label by the label's words followed by the box's own
 * text or placeholder ("Backend http://127.0.0.1:4177"), so the label's
 * words open the name.
 */
async function accessFields(app: AppWindow): Promise<Record<FieldLabel, WebElement>> {
  const boxes = await allByRole(app, 'textbox', undefined, await accessCard(app));
  const named = await Promise.all(
    boxes.map(async (box) => [await box.getAccessibleName(), box] as const),
  );
  const found: Partial<Record<FieldLabel, WebElement>> = {};
  for (const label of FIELD_LABELS) {
    const matching = named.filter(([name]) => name === label || name.startsWith(`${label} `));
    if (matching.length !== 1) throw new Error(`expected one text box named ${label}`);
    found[label] = matching[0]![1];
  }
  return found as Record<FieldLabel, WebElement>;
}

const valueOf = (box: WebElement) => box.getAttribute('value');

// Typed text lands a keystroke at a time as the page re-renders the form;
// on a busy machine a long address takes many seconds.
const TYPING_LIMIT_MS = 40_000;

async function waitForValue(box: WebElement, value: string) {
  let seen: string | null = null;
  await eventually(
    async () => ((seen = await valueOf(box)) === value ? true : undefined),
    TYPING_LIMIT_MS,
  ).catch(() => {
    throw new Error(`expected the value ${JSON.stringify(value)}, saw ${JSON.stringify(seen)}`);
  });
}

/** Clicks each field and types its value over whatever it held. */
async function typeInto(app: AppWindow, values: Partial<Record<FieldLabel, string>>) {
  const fields = await accessFields(app);
  for (const [label, value] of Object.entries(values) as [FieldLabel, string][]) {
    await app.click(fields[label]);
    await app.press('ctrl+a', 'BackSpace');
    await app.type(value);
    await waitForValue(fields[label], value);
  }
}

/**
 * Types the access values and presses "Entrar". With the owner and company
 * filled in, a successful sign-in goes on to claim (activate) the tenant.
 */
async function signIn(
  app: AppWindow,
  auth: CorsStandIn,
  backend: CorsStandIn,
  { activate }: { activate: boolean },
) {
  const owner = activate ? { Owner: 'Ana Ruiz', Empresa: 'Ruiz Logistica' } : {};
  await typeInto(app, {
    Backend: backend.url,
    'Auth URL': auth.url,
    'Public key': ANON_KEY,
    Email: EMAIL,
    ...owner,
    Password: PASSWORD,
  });
  await app.click(await byRole(app, 'button', 'Entrar', await accessCard(app)));
}

async function messageShown(app: AppWindow, text: string) {
  const message = await byRole(app, 'status', undefined, await accessCard(app));
  // Sign-in, six keychain writes and the claim, each a round trip.
  await waitForText(message, text, 30_000);
}

async function tokenPill(app: AppWindow, word: 'Token local' | 'Token pendiente') {
  await waitForText(await accessCard(app), new RegExp(word));
}

/** Neither local storage nor the document holds the token, the password or the public key. */
async function expectNoSecretInThePage(app: AppWindow) {
  const local = JSON.stringify(await localStorageOf(app));
  const document = await app.driver.getPageSource();
  for (const secret of [TOKEN, PASSWORD]) {
    expect(local).not.toContain(secret);
    expect(document).not.toContain(secret);
  }
  expect(local).not.toContain(ANON_KEY);
}

const fromApp = (request: RecordedRequest) => ({
  request: `${request.method} ${request.path}`,
  origin: request.headers.origin,
});

let app: AppWindow | undefined;
const standIns: CorsStandIn[] = [];

async function standIn(policy: CorsPolicy) {
  const started = await startCorsStandIn(policy);
  standIns.push(started);
  return started;
}

test.beforeEach(async () => {
  await clearKeyring();
});
test.afterEach(async () => {
  try {
    if (app) await app.close();
  } finally {
    app = undefined;
    await Promise.all(standIns.splice(0).map((s) => s.close()));
    await clearKeyring();
  }
});

test('signs in and activates the tenant from tavimek://localhost, and a restart restores the session from the keychain', async () => {
  const auth = await standIn(AUTH_POLICY);
  const backend = await standIn(BACKEND_POLICY);
  authAnswers(auth);
  backendAnswers(backend);
  app = await AppWindow.open();
  await byRole(app, 'region', 'Welcome Activation Tavimek');
  await tokenPill(app, 'Token pendiente');

  await signIn(app, auth, backend, { activate: true });
  await messageShown(app, `${EMAIL} conectado · tenant creado`);
  await tokenPill(app, 'Token local');
  expect(await valueOf((await accessFields(app)).Password)).toBe('');

  // Every request came from the app's origin, each after its own preflight
  // naming exactly the headers the page sends beyond the safelisted ones.
  expect(auth.preflights).toEqual([
    {
      origin: APP_ORIGIN,
      path: TOKEN_PATH,
      method: 'POST',
      headers: ['apikey', 'content-type'],
      allowed: true,
    },
  ]);
  expect(auth.requests.map(fromApp)).toEqual([
    { request: `POST ${TOKEN_PATH}`, origin: APP_ORIGIN },
  ]);
  expect(JSON.parse(auth.requests[0]!.body)).toEqual({ email: EMAIL, password: PASSWORD });
  await eventually(async () => (backend.requests.length >= 2 ? true : undefined));
  expect(backend.requests.map(fromApp)).toEqual([
    { request: `POST ${CLAIM_PATH}`, origin: APP_ORIGIN },
    { request: `GET ${SESSION_PATH}`, origin: APP_ORIGIN },
  ]);
  expect(backend.preflights).toEqual([
    {
      origin: APP_ORIGIN,
      path: CLAIM_PATH,
      method: 'POST',
      headers: ['authorization', 'content-type'],
      allowed: true,
    },
    {
      origin: APP_ORIGIN,
      path: SESSION_PATH,
      method: 'GET',
      headers: ['authorization', 'x-actor-id', 'x-tenant-id'],
      allowed: true,
    },
  ]);
  expect(backend.requests[1]!.headers).toMatchObject({
    authorization: `Bearer ${TOKEN}`,
    'x-tenant-id': CLAIMED_TENANT,
    'x-actor-id': PILOT_ACTOR,
  });
  const status = await byRole(app, 'region', 'Estado de activacion');
  await waitForText(status, /Auth real/);

  // The session's values are in the keychain; local storage has none of them.
  expect({
    authToken: await keyringValue('authToken'),
    authEmail: await keyringValue('authEmail'),
    backendUrl: await keyringValue('backendUrl'),
    supabaseUrl: await keyringValue('supabaseUrl'),
    supabaseAnonKey: await keyringValue('supabaseAnonKey'),
    tenantId: await keyringValue('tenantId'),
  }).toEqual({
    authToken: TOKEN,
    authEmail: EMAIL,
    backendUrl: backend.url,
    supabaseUrl: auth.url,
    supabaseAnonKey: ANON_KEY,
    tenantId: CLAIMED_TENANT,
  });
  // Filed apart from a user's own session: an automation run leaves it alone.
  expect(await keyringValue('authToken', userService)).toBeNull();
  await expectNoSecretInThePage(app);

  // A new process: session storage starts empty (and so does local
  // storage, which WebKit keeps in memory for an automated view), so only
  // the keychain can sign the user in again.
  const before = app.pid;
  app = await app.restart();
  expect(app.pid).not.toBe(before);
  await tokenPill(app, 'Token local');
  const fields = await accessFields(app);
  await waitForValue(fields.Backend, backend.url);
  await waitForValue(fields['Auth URL'], auth.url);
  await waitForValue(fields.Email, EMAIL);
  // The tenant claimed before the restart, not the pilot's default: pressing
  // "Entrar" again must not file another tenant over it.
  await waitForValue(fields.Tenant, CLAIMED_TENANT);
  expect(await valueOf(fields.Password)).toBe('');
  await waitForText(await byRole(app, 'region', 'Estado de activacion'), /Auth real/);
  await eventually(async () => (backend.requests.length >= 3 ? true : undefined));
  expect(fromApp(backend.requests[2]!)).toEqual({
    request: `GET ${SESSION_PATH}`,
    origin: APP_ORIGIN,
  });
  expect(backend.requests[2]!.headers).toMatchObject({
    authorization: `Bearer ${TOKEN}`,
    'x-tenant-id': CLAIMED_TENANT,
  });
  expect(auth.requests).toHaveLength(1);
  await expectNoSecretInThePage(app);
});

// A service that does not answer the preflight with the app's origin, its
// methods and the headers the page sends: WebKit never sends the request,
// and the screen names the unreachable service with its code.
const REFUSALS: {
  name: string;
  auth: CorsPolicy;
  backend: CorsPolicy;
  refusedBy: 'auth' | 'backend';
  message: string;
  tokenKept: string | null;
}[] = [
  {
    name: 'an auth service that allows another origin',
    auth: { ...AUTH_POLICY, origin: OTHER_ORIGIN },
    backend: BACKEND_POLICY,
    refusedBy: 'auth',
    message: AUTH_UNREACHABLE,
    tokenKept: null,
  },
  {
    name: 'an auth service that does not allow the apikey header',
    auth: { ...AUTH_POLICY, headers: ['content-type'] },
    backend: BACKEND_POLICY,
    refusedBy: 'auth',
    message: AUTH_UNREACHABLE,
    tokenKept: null,
  },
  {
    // The sign-in itself succeeded, so its token stays (as the pill says).
    name: 'a backend that allows another origin',
    auth: AUTH_POLICY,
    backend: { ...BACKEND_POLICY, origin: OTHER_ORIGIN },
    refusedBy: 'backend',
    message: BACKEND_UNREACHABLE,
    tokenKept: TOKEN,
  },
];

for (const refusal of REFUSALS) {
  test(`sign-in against ${refusal.name} says it could not connect`, async () => {
    const auth = await standIn(refusal.auth);
    const backend = await standIn(refusal.backend);
    authAnswers(auth);
    backendAnswers(backend);
    app = await AppWindow.open();
    await byRole(app, 'region', 'Welcome Activation Tavimek');

    await signIn(app, auth, backend, { activate: refusal.refusedBy === 'backend' });
    await messageShown(app, refusal.message);
    await tokenPill(app, refusal.tokenKept ? 'Token local' : 'Token pendiente');

    const refused = refusal.refusedBy === 'auth' ? auth : backend;
    expect(refused.preflights.map(({ origin, allowed }) => ({ origin, allowed }))).toEqual([
      { origin: APP_ORIGIN, allowed: false },
    ]);
    expect(refused.requests).toEqual([]);
    if (refusal.refusedBy === 'auth') expect(backend.preflights).toEqual([]);
    expect(await keyringValue('authToken')).toBe(refusal.tokenKept);
    // What the user typed stays, to be corrected.
    expect(await valueOf((await accessFields(app)).Email)).toBe(EMAIL);
    await expectNoSecretInThePage(app);
  });
}

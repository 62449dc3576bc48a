// The Welcome activation screen in Chromium against the built page, with
// loopback stand-ins for the auth service and the platform backend: the
// built-in view without a backend, the access form's validation, a full
// sign-in with the owner claim and the session reload, a sign-up that needs
// the e-mail confirmed, an auth service that cannot be reached, "Limpiar",
// "Continuar", and the layout at the three
// widths in both themes. There is no host here, so session storage alone
// holds the session values.

import { SESSION_KEYS } from '../src/storage/keys';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import type { Page } from '@playwright/test';
import { expect, test as base } from './fixtures';
import { startStandInAuth, type StandInAuth, SIGNUP_PATH, TOKEN_PATH } from './stand-in-auth';
import { startStandInBackend, type StandInBackend } from './stand-in-backend';

const test = base.extend<{ auth: StandInAuth; backend: StandInBackend }>({
  auth: async ({}, use) => {
    const auth = await startStandInAuth();
    await use(auth);
    await auth.close();
  },
  backend: async ({}, use) => {
    const backend = await startStandInBackend();
    await use(backend);
    await backend.close();
  },
});

const TOKEN = 'eyJ-e2e-token-5c1d';
const PASSWORD = 'pw-e2e-9k2';
const ANON_KEY = 'anon-e2e-key';
const PILOT_TENANT = '05e70000-0000-4000-8000-000000000001';
const PILOT_ACTOR = '00000000-0000-4000-8000-000000000001';
const CLAIM_PATH = '/v1/activation/owner:claim';
const SESSION_PATH = '/v1/activation/session';
const HINT =
  'Puedes entrar con owner real o continuar en modo local controlado para probar la app.';

const welcome = (page: Page) => page.getByRole('region', { name: 'Welcome Activation Tavimek' });
const field = (page: Page, label: string) => welcome(page).getByLabel(label, { exact: true });
const button = (page: Page, name: string) =>
  welcome(page).getByRole('button', { name, exact: true });
const message = (page: Page) => welcome(page).getByRole('status');
const tokenPill = (page: Page) =>
  welcome(page).locator('.activation-auth-card .mockup-card-head .state-pill');
const strip = (page: Page) =>
  page.getByRole('complementary', { name: 'Welcome · fuente source health' });
const metric = (page: Page, name: string) =>
  strip(page).locator('.source-health-metric', { hasText: name }).locator('strong');
const rail = (page: Page) => page.getByRole('list', { name: 'Pasos de activacion' });
const rows = (page: Page, list: string) =>
  welcome(page).getByRole('list', { name: list }).getByRole('listitem');

async function sessionValues(page: Page) {
  return page.evaluate(() => ({ ...sessionStorage }));
}

async function expectNoSecretOutsideSessionStorage(page: Page) {
  const local = await page.evaluate(() => JSON.stringify({ ...localStorage }));
  const dom = await page.content();
  for (const secret of [TOKEN, PASSWORD]) {
    expect(local).not.toContain(secret);
    expect(dom).not.toContain(secret);
  }
}

function claimAnswer() {
  return {
    tenant_id: 'tenant-claimed-e2e',
    tenant_slug: 'ruiz-logistica',
    person_id: 'person-e2e',
    membership_id: 'membership-e2e',
    membership_status: 'active',
    permission_roles: ['owner', 7],
    created_tenant: true,
  };
}

const recommendation = (n: number, extra: object = {}) => ({
  id: `rec-${n}`,
  stage: 'org_roles_permissions',
  recommendation_kind: 'position',
  title: `Recomendacion ${n}`,
  rationale: `Motivo ${n}`,
  status: 'draft',
  human_gate_required: false,
  ...extra,
});

// A view with five recommendations and a session without memory sources.
const backendView = {
  endpoint_status: 'ready',
  auth_status: 'membership_resolved',
  memory_status: 'refs_recorded',
  session: {
    status: 'in_progress',
    current_stage: 'llm_keys',
    company_context_summary: 'Ruiz Logistica: tres sedes y dos rutas.',
  },
  steps: [],
  artifacts: [
    {
      id: 'doc-1',
      kind: 'pdf',
      title: 'Manual de rutas',
      status: 'extracted',
      extracted_summary: 'Rutas y ventanas de entrega.',
    },
  ],
  recommendations: [
    recommendation(1, { human_gate_required: true }),
    recommendation(2, { rationale: null, recommendation_kind: 'field_point' }),
    recommendation(3),
    recommendation(4),
    recommendation(5),
  ],
};

async function fillAccess(page: Page, values: Record<string, string>) {
  for (const [label, value] of Object.entries(values)) await field(page, label).fill(value);
}

test('without a backend shows the built-in activation and requests nothing', async ({ page }) => {
  const requested: string[] = [];
  page.on('request', (request) => requested.push(request.url()));
  await page.goto('/');

  await expect(rail(page).locator('[aria-current="step"]')).toHaveText('2Empresaactual');
  await expect(rail(page).locator('li.done')).toHaveText(['1Ownerlisto']);
  await expect(rail(page).locator('li:not([class])')).toHaveCount(7);
  await expect(strip(page).locator('.state-pill')).toHaveText('FIXTURE · NO LIVE');
  await expect(strip(page).locator('.source-health-detail')).toHaveText(
    'backend_url_not_configured',
  );
  await expect(metric(page, 'backend')).toHaveText('not connected');
  await expect(metric(page, 'source')).toHaveText('DISCONNECTED');
  await expect(tokenPill(page)).toHaveText('Token pendiente');
  await expect(tokenPill(page)).toHaveClass('state-pill amber');
  await expect(message(page)).toHaveText(HINT);
  await expect(field(page, 'Tenant')).toHaveValue(PILOT_TENANT);
  await expect(field(page, 'Puesto')).toHaveValue('Director General');
  await expect(welcome(page).locator('.activation-session-status')).toHaveText('in_progress');
  await expect(welcome(page).locator('.activation-status-pills .state-pill')).toHaveText([
    'Memoria pendiente',
    'Auth pendiente',
  ]);
  await expect(rows(page, 'Recomendaciones')).toHaveCount(1);
  await expect(rows(page, 'Referencias')).toHaveCount(3);

  await page.waitForLoadState('networkidle');
  const origin = new URL(page.url()).origin;
  expect(requested.filter((url) => !url.startsWith(`${origin}/`))).toEqual([]);
});

test('"Entrar" with an empty form shows backend_url_required and sends nothing', async ({
  page,
  auth,
}) => {
  await page.goto('/');
  await button(page, 'Entrar').click();
  await expect(message(page)).toHaveText('backend_url_required');
  await fillAccess(page, { Backend: 'http://127.0.0.1:4177', 'Auth URL': auth.url });
  await field(page, 'Backend').press('Enter');
  await expect(message(page)).toHaveText('supabase_anon_key_required');
  expect([auth.requests, auth.preflights]).toEqual([[], []]);
});

test('signs in, claims the tenant, reloads the session and clears it again', async ({
  page,
  auth,
  backend,
}) => {
  auth.answer = (request) =>
    request.path === TOKEN_PATH
      ? {
          status: 200,
          body: { access_token: TOKEN, token_type: 'bearer', user: { id: 'user-e2e' } },
        }
      : { status: 404 };
  backend.answer = (request) => {
    if (request.path === CLAIM_PATH) return { status: 200, body: claimAnswer() };
    if (request.path === SESSION_PATH) return { status: 200, body: { value: backendView } };
    return { status: 404 };
  };
  await page.addInitScript(
    (key) => sessionStorage.setItem(key, 'actor-before'),
    SESSION_KEYS.actorId,
  );
  await page.goto('/');
  await expect(message(page)).toHaveText(HINT);

  await fillAccess(page, {
    Backend: `${backend.url}//`,
    'Auth URL': `${auth.url}/`,
    'Public key': ANON_KEY,
    Email: 'owner@empresa.mx',
    Password: `  ${PASSWORD} `,
    Owner: 'Ana Ruiz',
    Empresa: 'Ruiz Logistica',
  });
  await button(page, 'Entrar').click();

  await expect(message(page)).toHaveText('owner@empresa.mx conectado · tenant creado');
  await expect(field(page, 'Password')).toHaveValue('');
  await expect(tokenPill(page)).toHaveText('Token local');
  await expect(tokenPill(page)).toHaveClass('state-pill green');
  await expect(button(page, 'Entrar')).toBeEnabled();

  expect(auth.requests).toHaveLength(1);
  expect(auth.requests[0]).toMatchObject({
    method: 'POST',
    path: TOKEN_PATH,
    headers: { accept: 'application/json', apikey: ANON_KEY, 'content-type': 'application/json' },
  });
  // The password as typed, spaces included; the other fields trimmed.
  expect(JSON.parse(auth.requests[0]!.body)).toEqual({
    email: 'owner@empresa.mx',
    password: `  ${PASSWORD} `,
  });
  // The form names the tenant the claim stored, so "Entrar" again keeps it.
  await expect(field(page, 'Tenant')).toHaveValue('tenant-claimed-e2e');

  // The claim first (bearer only), then the session read with the claimed tenant.
  await expect
    .poll(() => backend.requests.map((r) => `${r.method} ${r.path}`))
    .toEqual([`POST ${CLAIM_PATH}`, `GET ${SESSION_PATH}`]);
  const [claim, reload] = backend.requests;
  expect(claim!.headers).toMatchObject({
    authorization: `Bearer ${TOKEN}`,
    'content-type': 'application/json',
  });
  expect(claim!.headers['x-tenant-id']).toBeUndefined();
  expect(JSON.parse(claim!.body)).toEqual({
    company_name: 'Ruiz Logistica',
    desired_slug: null,
    owner_full_name: 'Ana Ruiz',
    position_title: 'Director General',
  });
  expect(reload!.headers).toMatchObject({
    authorization: `Bearer ${TOKEN}`,
    'x-tenant-id': 'tenant-claimed-e2e',
    'x-actor-id': PILOT_ACTOR,
  });

  expect(await sessionValues(page)).toEqual({
    [SESSION_KEYS.authEmail]: 'owner@empresa.mx',
    [SESSION_KEYS.authToken]: TOKEN,
    [SESSION_KEYS.backendUrl]: backend.url,
    [SESSION_KEYS.supabaseAnonKey]: ANON_KEY,
    [SESSION_KEYS.supabaseUrl]: auth.url,
    [SESSION_KEYS.tenantId]: 'tenant-claimed-e2e',
  });
  await expectNoSecretOutsideSessionStorage(page);

  // The backend's view: stage "LLM", three of five recommendations, the
  // artifact alone in the memory card.
  await expect(rail(page).locator('[aria-current="step"]')).toHaveText('4LLMactual');
  await expect(metric(page, 'state')).toHaveText('ready');
  await expect(metric(page, 'backend')).toHaveText('endpoint mapped');
  await expect(welcome(page).locator('.activation-status-pills .state-pill')).toHaveText([
    'Memoria referida',
    'Auth real',
  ]);
  await expect(welcome(page).getByText('Ruiz Logistica: tres sedes y dos rutas.')).toBeVisible();
  await expect(rows(page, 'Recomendaciones')).toHaveText([
    'Recomendacion 1Motivo 1Human Gate',
    'Recomendacion 2field_pointdraft',
    'Recomendacion 3Motivo 3draft',
  ]);
  await expect(rows(page, 'Referencias')).toHaveText([
    'Manual de rutaspdf · Rutas y ventanas de entrega.extracted',
  ]);

  await button(page, 'Limpiar').click();
  await expect(message(page)).toHaveText('Sesion local limpia');
  await expect(tokenPill(page)).toHaveText('Token pendiente');
  await expect(field(page, 'Backend')).toHaveValue(`${backend.url}//`);
  expect(await sessionValues(page)).toEqual({
    [SESSION_KEYS.backendUrl]: backend.url,
    [SESSION_KEYS.supabaseAnonKey]: ANON_KEY,
    [SESSION_KEYS.supabaseUrl]: auth.url,
    [SESSION_KEYS.tenantId]: 'tenant-claimed-e2e',
  });
});

test('a sign-up without a session asks to confirm the e-mail and claims nothing', async ({
  page,
  auth,
  backend,
}) => {
  auth.answer = (request) =>
    request.path === SIGNUP_PATH
      ? { status: 200, body: { id: 'user-new', email: 'nueva@empresa.mx' } }
      : { status: 404 };
  await page.goto('/');
  await fillAccess(page, {
    Backend: backend.url,
    'Auth URL': auth.url,
    'Public key': ANON_KEY,
    Email: 'nueva@empresa.mx',
    Password: PASSWORD,
    Owner: 'Luis Mora',
    Puesto: '',
  });
  await button(page, 'Crear owner').click();

  await expect(message(page)).toHaveText('nueva@empresa.mx creado; confirma email');
  await expect(field(page, 'Password')).toHaveValue('');
  await expect(tokenPill(page)).toHaveText('Token pendiente');
  expect(auth.requests.map((r) => [r.method, r.path])).toEqual([['POST', SIGNUP_PATH]]);
  expect(JSON.parse(auth.requests[0]!.body)).toEqual({
    data: {
      company_name: null,
      full_name: 'Luis Mora',
      position_title: null,
      tavimek_onboarding: 'owner_signup',
    },
    email: 'nueva@empresa.mx',
    password: PASSWORD,
  });
  await page.waitForLoadState('networkidle');
  expect(backend.requests).toEqual([]);
  expect(await sessionValues(page)).toEqual({
    [SESSION_KEYS.authEmail]: 'nueva@empresa.mx',
    [SESSION_KEYS.backendUrl]: backend.url,
    [SESSION_KEYS.supabaseAnonKey]: ANON_KEY,
    [SESSION_KEYS.supabaseUrl]: auth.url,
    [SESSION_KEYS.tenantId]: PILOT_TENANT,
  });
  await expectNoSecretOutsideSessionStorage(page);
});

test('a failing sign-in shows the service message and keeps the form', async ({ page, auth }) => {
  auth.answer = () => ({ status: 400, body: { error_description: 'Invalid login credentials' } });
  await page.goto('/');
  await fillAccess(page, {
    Backend: 'http://127.0.0.1:4177',
    'Auth URL': auth.url,
    'Public key': ANON_KEY,
    Email: 'owner@empresa.mx',
    Password: PASSWORD,
  });
  await button(page, 'Entrar').click();
  await expect(message(page)).toHaveText(
    'supabase_password_login_failed:Invalid login credentials',
  );
  await expect(field(page, 'Password')).toHaveValue(PASSWORD);
  expect(await sessionValues(page)).toEqual({});
});

test('an auth service that cannot be reached reads as a Spanish sentence', async ({ page }) => {
  const closed = createServer();
  await new Promise<void>((resolve) => closed.listen(0, '127.0.0.1', resolve));
  const { port } = closed.address() as AddressInfo;
  await new Promise((resolve) => closed.close(resolve));
  await page.goto('/');
  await fillAccess(page, {
    Backend: 'http://127.0.0.1:4177',
    'Auth URL': `http://127.0.0.1:${port}`,
    'Public key': ANON_KEY,
    Email: 'owner@empresa.mx',
    Password: PASSWORD,
  });
  await button(page, 'Entrar').click();
  await expect(message(page)).toHaveText(
    'No se pudo conectar con el servicio de acceso (Auth URL); revisa la conexión y la dirección. (supabase_password_login_unreachable)',
  );
  await expect(button(page, 'Entrar')).toBeEnabled();
});

test('"Continuar" starts the session on the backend after a failed first read', async ({
  page,
  backend,
}) => {
  backend.answer = (request) =>
    request.method === 'GET'
      ? { status: 503, body: { error: 'activation_down' } }
      : { status: 200, body: { mode: 'snapshot', value: backendView } };
  await page.addInitScript(({ key, value }) => sessionStorage.setItem(key, value), {
    key: SESSION_KEYS.backendUrl,
    value: backend.url,
  });
  await page.goto('/');
  await expect(strip(page).locator('.source-health-detail')).toHaveText('activation_down');
  await expect(metric(page, 'backend')).toHaveText('endpoint mapped');
  await expect(rail(page).locator('[aria-current="step"]')).toHaveText('2Empresaactual');

  await button(page, 'Continuar').click();
  await expect(rail(page).locator('[aria-current="step"]')).toHaveText('4LLMactual');
  await expect(strip(page).locator('.state-pill')).toHaveText('SNAPSHOT · NO LIVE');
  const post = backend.requests.find((request) => request.method === 'POST');
  expect(JSON.parse(post!.body)).toMatchObject({
    current_stage: 'company_profile',
    status: 'in_progress',
  });
});

test.describe('layout', () => {
  const columns = (page: Page, selector: string) =>
    page
      .locator(selector)
      .evaluate((element) => getComputedStyle(element).gridTemplateColumns.split(' ').length);

  for (const [width, hero, fields, stages] of [
    [1440, 2, 3, 9],
    [1260, 1, 2, 3],
    [680, 1, 1, 1],
  ] as const) {
    test(`at ${width} px: hero ${hero}, fields ${fields}, stages ${stages} columns`, async ({
      page,
    }) => {
      await page.setViewportSize({ width, height: 900 });
      await page.goto('/');
      await expect(rail(page)).toBeVisible();
      expect(await columns(page, '.activation-hero-grid')).toBe(hero);
      expect(await columns(page, '.activation-auth-grid')).toBe(fields);
      expect(await columns(page, '.activation-stage-rail')).toBe(stages);
      await expect(strip(page).locator('.source-health-detail')).toBeVisible({
        visible: width > 680,
      });
    });
  }

  test('the night theme recolours the cards but not the module bar', async ({ page }) => {
    await page.goto('/');
    const card = welcome(page).locator('.activation-auth-card');
    const bar = welcome(page).locator('.module-bar');
    const background = (locator: typeof card) =>
      locator.evaluate(
        (element) =>
          getComputedStyle(element).backgroundImage + getComputedStyle(element).backgroundColor,
      );
    const dayBar = await background(bar);
    await expect(card).toHaveCSS('background-color', 'rgb(255, 255, 255)');
    await page.getByRole('button', { name: 'Cambiar tema', exact: true }).click();
    await expect(card).toHaveCSS('background-color', 'rgb(17, 25, 37)');
    expect(await background(bar)).toBe(dayBar);
  });
});

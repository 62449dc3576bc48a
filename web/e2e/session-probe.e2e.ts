// The sidebar's session probe against a loopback stand-in for the backend.
// The page learns the backend's address from session storage, as it does
// after a sign-in; without an address it must send nothing at all.

import { SESSION_KEYS } from '../src/storage/keys';
import type { Page } from '@playwright/test';
import { expect, test as base } from './fixtures';
import { startStandInBackend, type StandInBackend } from './stand-in-backend';

const test = base.extend<{ backend: StandInBackend }>({
  backend: async ({}, use) => {
    const backend = await startStandInBackend();
    await use(backend);
    await backend.close();
  },
});

const PILOT_DETAIL =
  'Tenant real de prueba controlada; listo para conectar owner, roles y puntos operativos.';
const statusLine = (page: Page) =>
  page.getByRole('region', { name: 'Estado operativo' }).locator('.status-row').first();

// Welcome, the screen these tests open, also reads its activation session
// from the same backend; only the probe's requests are counted here.
const probes = (backend: StandInBackend) =>
  backend.requests.filter((request) => request.path === '/v1/session');

async function useBackend(page: Page, url: string) {
  await page.addInitScript(({ key, value }) => sessionStorage.setItem(key, value), {
    key: SESSION_KEYS.backendUrl,
    value: url,
  });
}

test('shows the session reading with the pilot tenant in the request headers', async ({
  page,
  backend,
}) => {
  backend.answer = () => ({
    status: 200,
    body: {
      mode: 'snapshot',
      value: {
        roles: ['owner', 'supervisor'],
        pilot_readiness: { field_families_count: 4, registration_points_count: 2 },
      },
    },
  });
  await useBackend(page, `${backend.url}/`);
  await page.goto('/');
  await expect(statusLine(page)).toHaveText(
    'Sesion snapshot: owner + supervisor; 4 families; 2 puntos.',
  );
  expect(probes(backend)).toHaveLength(1);
  expect(probes(backend)[0]).toMatchObject({
    method: 'GET',
    path: '/v1/session',
    body: '',
    headers: {
      accept: 'application/json',
      'x-tenant-id': '05e70000-0000-4000-8000-000000000001',
      'x-actor-id': '00000000-0000-4000-8000-000000000001',
    },
  });
  expect(probes(backend)[0]!.headers.authorization).toBeUndefined();
});

test('switching tenant probes again and shows the missing-membership sentence', async ({
  page,
  backend,
}) => {
  backend.answer = (request) =>
    request.headers['x-tenant-id'] === 'd0a70000-0000-4000-8000-000000000002'
      ? { status: 200, body: { membership_status: 'missing', roles: ['owner'] } }
      : { status: 200, body: { roles: [], pilot_readiness: {} } };
  await useBackend(page, backend.url);
  await page.goto('/');
  await expect(statusLine(page)).toHaveText('Sesion snapshot: sin rol; 0 families; 0 puntos.');

  await page.getByRole('combobox', { name: 'Tenant piloto' }).selectOption('dunmara');
  await expect(statusLine(page)).toHaveText(
    'Sin membresia real para este actor; falta crear persona y membresia.',
  );
  expect(probes(backend).map((r) => r.headers['x-tenant-id'])).toEqual([
    '05e70000-0000-4000-8000-000000000001',
    'd0a70000-0000-4000-8000-000000000002',
  ]);
});

// The backend's answers may say they can be kept (a proxy or a framework
// default); the page still asks every time, or the second tenant would be
// shown the first one's session.
test('an answer that allows caching is not reused for the next probe', async ({
  page,
  backend,
}) => {
  backend.answer = (request) => ({
    status: 200,
    headers: { 'Cache-Control': 'public, max-age=600' },
    body:
      request.headers['x-tenant-id'] === 'd0a70000-0000-4000-8000-000000000002'
        ? { membership_status: 'missing', roles: ['owner'] }
        : { roles: [], pilot_readiness: {} },
  });
  await useBackend(page, backend.url);
  await page.goto('/');
  await expect(statusLine(page)).toHaveText('Sesion snapshot: sin rol; 0 families; 0 puntos.');
  await page.getByRole('combobox', { name: 'Tenant piloto' }).selectOption('dunmara');
  await expect(statusLine(page)).toHaveText(
    'Sin membresia real para este actor; falta crear persona y membresia.',
  );
  expect(probes(backend)).toHaveLength(2);
});

test('an answer is shown as text, never as markup', async ({ page, backend }) => {
  backend.answer = () => ({
    status: 200,
    body: { roles: ['<img src=x onerror="document.title=1">'], pilot_readiness: {} },
  });
  await useBackend(page, backend.url);
  await page.goto('/');
  await expect(statusLine(page)).toHaveText(
    'Sesion snapshot: <img src=x onerror="document.title=1">; 0 families; 0 puntos.',
  );
  await expect(statusLine(page).locator('img')).toHaveCount(0);
  await expect(page).toHaveTitle('Tavimek Desktop Shell P0');
});

for (const [name, answer] of [
  ['an error status', { status: 503, body: { error: 'down' } }],
  ['an answer without roles', { status: 200, body: { membership_status: 'active' } }],
] as const) {
  test(`${name} leaves the tenant detail in place`, async ({ page, backend }) => {
    backend.answer = () => answer;
    await useBackend(page, backend.url);
    const probed = page.waitForResponse((response) => response.url().endsWith('/v1/session'));
    await page.goto('/');
    await (await probed).finished();
    // Two frames after the answer's body arrived, the page has read it.
    await page.evaluate(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
    );
    await expect(statusLine(page)).toHaveText(PILOT_DETAIL);
    expect(probes(backend)).toHaveLength(1);
  });
}

test('without a backend address nothing is requested at all', async ({ page, backend }) => {
  const requested: string[] = [];
  page.on('request', (request) => requested.push(request.url()));
  await page.goto('/');
  await page.getByRole('combobox', { name: 'Tenant piloto' }).selectOption('dunmara');
  await expect(statusLine(page)).toHaveText(PILOT_DETAIL);
  await page.waitForLoadState('networkidle');
  const origin = new URL(page.url()).origin;
  expect(requested.filter((url) => !url.startsWith(`${origin}/`))).toEqual([]);
  expect(requested.filter((url) => url.includes('/v1/'))).toEqual([]);
  expect([backend.requests, backend.preflights]).toEqual([[], []]);
});

// A backend that redirects to another server (another port: another origin)
// must not have that server's answer shown as its own, nor send it the
// tenant header or anything else: the page follows no redirect.
for (const status of [302, 307]) {
  test(`a ${status} redirect to another server is not followed`, async ({ page, backend }) => {
    const elsewhere = await startStandInBackend();
    try {
      elsewhere.answer = () => ({
        status: 200,
        body: { mode: 'live', roles: ['intruso'], pilot_readiness: {} },
      });
      backend.answer = (request) =>
        request.path === '/v1/session'
          ? { status, headers: { Location: `${elsewhere.url}/v1/session` } }
          : { status: 404 };
      await useBackend(page, backend.url);
      const probed = page.waitForResponse((response) => response.url().endsWith('/v1/session'));
      await page.goto('/');
      await (await probed).finished();
      await page.evaluate(
        () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
      );
      await expect(statusLine(page)).toHaveText(PILOT_DETAIL);
      await expect(page.getByText(/intruso/)).toHaveCount(0);
      expect(probes(backend)).toHaveLength(1);
      expect([elsewhere.requests, elsewhere.preflights]).toEqual([[], []]);
    } finally {
      await elsewhere.close();
    }
  });
}

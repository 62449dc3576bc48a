// The update card in a plain browser: the host's updater is absent, so every
// check falls back to the release listing, served here by a loopback
// stand-in that the page's requests to the code host's API are forwarded to.
import { SESSION_KEYS } from '../src/storage/keys';
import type { Page } from '@playwright/test';
import { appVersion } from '../tooling/app-version';
import { expect, test } from './fixtures';
import { startStandInBackend, type StandInBackend } from './stand-in-backend';
import { HOST_COMMANDS } from '../src/bridge/contract';
import { installStandInHost } from './stand-in-host';

const RELEASE_API = 'https://api.github.com';
const LATEST = '/repos/tavimek/tavimek-desktop/releases/latest';
// What the page build runs in a plain browser: the host's project() version.
const RUNNING_VERSION = appVersion();

let listing: StandInBackend;
test.beforeAll(async () => {
  listing = await startStandInBackend();
});
test.afterAll(async () => listing.close());
test.beforeEach(async ({ page }) => {
  listing.requests.length = 0;
  await page.route(`${RELEASE_API}/**`, async (route) => {
    const path = new URL(route.request().url()).pathname;
    const response = await route.fetch({ url: listing.url + path });
    await route.fulfill({ response });
  });
});

const card = (page: Page) => page.getByRole('region', { name: 'Actualizacion' });

async function check(page: Page) {
  await card(page).getByRole('button', { name: 'Buscar' }).click();
}

test('a fresh profile is idle with the default message and nothing to install', async ({
  page,
}) => {
  await page.goto('/');
  await expect(card(page)).toContainText('idle');
  await expect(card(page)).toContainText(
    'Canal privado preparado. Agrega acceso GitHub si el repo sigue private.',
  );
  await expect(card(page).getByRole('button', { name: 'Instalar' })).toBeDisabled();
});

for (const [name, answer, version, message, installable] of [
  [
    'a private repository without a token',
    { status: 404, body: { message: 'Not Found' } },
    'error',
    'Repo privado: agrega token GitHub en Ajustes para buscar updates.',
    false,
  ],
  [
    'the running version',
    { status: 200, body: { tag_name: `torv2-v${RUNNING_VERSION}` } },
    `v${RUNNING_VERSION}`,
    'No hay un release mas nuevo publicado.',
    false,
  ],
  [
    'an older release',
    { status: 200, body: { tag_name: 'torv2-v0.0.9' } },
    'v0.0.9',
    'Release torv2-v0.0.9 disponible para instalar desde GitHub.',
    true,
  ],
  [
    'a tag without the prefix',
    { status: 200, body: { tag_name: '0.2.0' } },
    'v0.2.0',
    'Release 0.2.0 disponible para instalar desde GitHub.',
    true,
  ],
  ['a server error', { status: 500, body: {} }, 'error', 'github_release_status_500', false],
] as const) {
  test(`the release listing answering ${name}`, async ({ page }) => {
    listing.answer = () => answer;
    await page.goto('/');
    await check(page);
    await expect(card(page)).toContainText(message);
    await expect(card(page).locator('.update-version')).toHaveText(version);
    await expect(card(page).getByRole('button', { name: 'Instalar' })).toBeEnabled({
      enabled: installable,
    });
    expect(listing.requests.map((r) => [r.method, r.path])).toEqual([['GET', LATEST]]);
    const stored = await page.evaluate(() => localStorage.getItem('tavimek:updateRuntime'));
    expect(JSON.parse(stored!)).toMatchObject({ message, currentVersion: RUNNING_VERSION });
  });
}

test('the stored release token goes to the listing as a bearer token', async ({ page }) => {
  listing.answer = () => ({ status: 200, body: { tag_name: `torv2-v${RUNNING_VERSION}` } });
  await page.goto('/');
  await page.evaluate(
    (key) => sessionStorage.setItem(key, 'ghp_test'),
    SESSION_KEYS.githubReleaseToken,
  );
  await check(page);
  await expect(card(page)).toContainText('No hay un release mas nuevo publicado.');
  expect(listing.requests[0]!.headers.authorization).toBe('Bearer ghp_test');
  expect(listing.requests[0]!.headers.accept).toBe('application/vnd.github+json');
});

test('installing outside the host ends in an error and keeps the installed app', async ({
  page,
}) => {
  listing.answer = () => ({ status: 200, body: { tag_name: 'torv2-v0.2.0' } });
  await page.goto('/');
  await check(page);
  await card(page).getByRole('button', { name: 'Instalar' }).click();
  // The bridge's reason reaches the card in the page's words, with its code.
  await expect(card(page)).toContainText(
    'Las actualizaciones se instalan solo desde Tavimek Desktop, no desde el navegador. (bridge_unavailable)',
  );
  const stored = await page.evaluate(() => localStorage.getItem('tavimek:updateRuntime'));
  expect(JSON.parse(stored!)).toMatchObject({ installState: 'error', latestVersion: '0.2.0' });
});

// What an installation of 0.2.0 stored just before the restart, in the old
// version (the page build's, as in a plain browser).
const INSTALLED_BEFORE_RESTART = {
  currentVersion: RUNNING_VERSION,
  installState: 'installed',
  lastCheckedAt: '2026-12-15T10:00:00.000Z',
  latestVersion: '0.2.0',
  message: 'Update instalado; relanzando Tavimek.',
};

test('after an installation the restarted page shows the installed version', async ({ page }) => {
  await page.goto('/');
  await page.evaluate(
    (record) => localStorage.setItem('tavimek:updateRuntime', JSON.stringify(record)),
    INSTALLED_BEFORE_RESTART,
  );
  await page.reload();
  await expect(card(page).locator('.update-version')).toHaveText('v0.2.0');
  await expect(card(page)).toContainText('Update instalado; relanzando Tavimek.');
  await expect(card(page).getByRole('button', { name: 'Instalar' })).toBeDisabled();
});

// The host after a restart into `version`: its build says so, its signed
// updater cannot answer (so the check asks the listing), and the keychain
// holds nothing.
const hostRunning = (page: Page, version: string) =>
  installStandInHost(page, {
    answers: {
      [HOST_COMMANDS.appVersion]: { ok: true, value: version },
      [HOST_COMMANDS.updaterCheck]: {
        ok: false,
        error: 'the updater endpoint could not be reached',
      },
    },
  });

test('after installing 0.2.0, the restarted app shows it installed and a check does not offer it again', async ({
  page,
}) => {
  listing.answer = () => ({ status: 200, body: { tag_name: 'torv2-v0.2.0' } });
  await hostRunning(page, '0.2.0');
  await page.addInitScript(
    (record) => localStorage.setItem('tavimek:updateRuntime', JSON.stringify(record)),
    INSTALLED_BEFORE_RESTART,
  );
  await page.goto('/');
  await expect(card(page)).toContainText('Update instalado; relanzando Tavimek.');
  await expect(card(page).getByRole('button', { name: 'Instalar' })).toBeDisabled();

  await check(page);
  await expect(card(page)).toContainText('No hay un release mas nuevo publicado.');
  await expect(card(page).getByRole('button', { name: 'Instalar' })).toBeDisabled();
  expect(listing.requests.map((r) => [r.method, r.path])).toEqual([['GET', LATEST]]);
  const stored = await page.evaluate(() => localStorage.getItem('tavimek:updateRuntime'));
  expect(JSON.parse(stored!)).toMatchObject({
    currentVersion: '0.2.0',
    installState: 'unavailable',
    latestVersion: '0.2.0',
  });
});

// The settings dialog in Chromium: the model-provider key and the release
// token go to the host's session secret store and session storage, never to
// local storage or the page after saving; the pills and the sidebar's model
// row follow. The host is played by a relay installed before the page's
// scripts, answering the three session-secret commands from a map, as the
// desktop host's relay answers them from the keychain.

import { SESSION_KEYS } from '../src/storage/keys';
import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';
import { installStandInHost } from './stand-in-host';
import { toneOf, type Tone } from './tones';

const KEY = 'sk-settings-51c0';
const TOKEN = 'ghp_settings_9d2e';

const sheet = (page: Page) => page.getByRole('complementary', { name: 'Ajustes Tavimek' });
const field = (page: Page, name: string) => sheet(page).getByLabel(name, { exact: true });
const modelRow = (page: Page) =>
  page.getByRole('region', { name: 'Estado operativo' }).locator('.status-row').nth(1);
const dotTone = (page: Page) => toneOf(modelRow(page).locator('.status-dot'), 'background-color');
// The sheet's two state pills, by their words, are drawn in `tone`.
async function expectPills(page: Page, tone: Tone, words: readonly string[]) {
  for (const word of words) {
    await expect.poll(() => toneOf(sheet(page).getByText(word, { exact: true }))).toBe(tone);
  }
}
const stored = (page: Page) =>
  page.evaluate(() => ({
    local: JSON.stringify({ ...localStorage }),
    session: { ...sessionStorage },
    keychain: { ...window.keychain },
  }));

async function expectSecretsOffDisk(page: Page) {
  const { local } = await stored(page);
  expect(local).not.toContain(KEY);
  expect(local).not.toContain(TOKEN);
  const html = await page.content();
  expect(html).not.toContain(KEY);
  expect(html).not.toContain(TOKEN);
}

test('saves and clears the key and the token through the secret store', async ({ page }) => {
  await installStandInHost(page);
  await page.goto('/#chat-principal');
  await expect(modelRow(page)).toHaveText('LLM pendiente de API key');
  await expect.poll(() => dotTone(page)).toBe('amber');

  await page.getByRole('button', { name: 'Ajustes' }).click();
  await expect(sheet(page).getByRole('heading', { level: 2 })).toHaveText('Conexiones y llaves');
  await expectPills(page, 'amber', ['LLM sin llave', 'Updater privado sin token']);
  await expect(sheet(page).getByRole('status')).toHaveText(
    'Configura proveedor LLM para que el chat deje de sentirse desconectado.',
  );
  await field(page, 'Proveedor').selectOption('Groq');
  await field(page, 'API Key').fill(`  ${KEY} `);
  await field(page, 'Token GitHub release').fill(TOKEN);
  await field(page, 'Modelo').fill('llama-3.3');
  await expectSecretsOffDisk(page);
  await sheet(page).getByRole('button', { name: 'Aplicar / cargar' }).click();

  await expect(sheet(page).getByRole('status')).toHaveText(
    'LLM activado. La llave queda oculta en runtime local.',
  );
  await expectPills(page, 'green', ['LLM activo', 'Updater privado activo']);
  await expect(field(page, 'API Key')).toHaveValue('');
  await expect(field(page, 'Token GitHub release')).toHaveValue('');
  await expect(field(page, 'API Key')).toHaveAttribute(
    'placeholder',
    'Llave ya cargada; escribe una nueva para reemplazar',
  );
  await expect(modelRow(page)).toHaveText('LLM groq cargado');
  await expect.poll(() => dotTone(page)).toBe('green');
  let now = await stored(page);
  expect(now.keychain).toEqual({ llmApiKey: KEY, githubReleaseToken: TOKEN });
  expect(now.session).toMatchObject({
    [SESSION_KEYS.llmApiKey]: KEY,
    [SESSION_KEYS.githubReleaseToken]: TOKEN,
  });
  expect(JSON.parse(JSON.parse(now.local)['tavimek:llmRuntime'])).toMatchObject({
    provider: 'groq',
    model: 'llama-3.3',
    hasApiKey: true,
  });
  await expectSecretsOffDisk(page);

  // Reopened, the dialog starts with empty secret fields and the saved choices.
  await sheet(page).getByRole('button', { name: 'Cerrar ajustes' }).click();
  await page.getByRole('button', { name: 'Ajustes' }).click();
  await expect(field(page, 'Proveedor')).toHaveValue('groq');
  await expect(field(page, 'Modelo')).toHaveValue('llama-3.3');
  await expect(field(page, 'API Key')).toHaveValue('');

  await sheet(page).getByRole('button', { name: 'Limpiar', exact: true }).click();
  await expect(sheet(page).getByRole('status')).toHaveText('LLM local limpiado.');
  await expect(field(page, 'Proveedor')).toHaveValue('openai');
  await expect(field(page, 'Modelo')).toHaveValue('');
  await expect(modelRow(page)).toHaveText('LLM pendiente de API key');
  await expect(sheet(page).getByText('Updater privado activo')).toBeVisible();

  await sheet(page).getByRole('button', { name: 'Limpiar GitHub' }).click();
  await expect(sheet(page).getByRole('status')).toHaveText('Acceso GitHub privado limpiado.');
  await expectPills(page, 'amber', ['LLM sin llave', 'Updater privado sin token']);
  now = await stored(page);
  expect(now.keychain).toEqual({});
  expect(now.session[SESSION_KEYS.llmApiKey]).toBeUndefined();
  expect(now.session[SESSION_KEYS.githubReleaseToken]).toBeUndefined();
  await expectSecretsOffDisk(page);
});

test('after a restart the dialog brings the key and token back from the secret store', async ({
  page,
}) => {
  await installStandInHost(page, { items: { llmApiKey: KEY, githubReleaseToken: TOKEN } });
  await page.goto('/');
  // A fresh session knows of no key until the dialog asks the secret store.
  await expect(modelRow(page)).toHaveText('LLM pendiente de API key');
  await page.getByRole('button', { name: 'Ajustes' }).click();
  await expectPills(page, 'green', ['LLM activo', 'Updater privado activo']);
  await expect(modelRow(page)).toHaveText('LLM openai cargado');
  expect((await stored(page)).session).toMatchObject({
    [SESSION_KEYS.llmApiKey]: KEY,
    [SESSION_KEYS.githubReleaseToken]: TOKEN,
  });
  await expectSecretsOffDisk(page);
});

test('without a host the key lives in session storage for this session only', async ({ page }) => {
  await page.goto('/');
  await page.getByRole('button', { name: 'Ajustes' }).click();
  await field(page, 'API Key').fill(KEY);
  await sheet(page).getByRole('button', { name: 'Aplicar / cargar' }).click();
  await expect(sheet(page).getByText('LLM activo')).toBeVisible();
  expect((await stored(page)).session[SESSION_KEYS.llmApiKey]).toBe(KEY);
  await expectSecretsOffDisk(page);
});

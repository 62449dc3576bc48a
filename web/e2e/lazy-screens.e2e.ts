// The screens other than Welcome ship in a chunk of their own: the first
// paint waits only for the main script, the chunk arrives in the background
// right after it, and a chunk that cannot be fetched leaves an error card in
// the canvas, never a blank one.

import type { Page } from '@playwright/test';
import { SCREEN_LOADING_TEXT } from '../src/app/screen-loading';
import { canvas, expect, test } from './fixtures';

const LAZY_CHUNK = /\/assets\/lazy-screens-[\w-]+\.js$/;

const nav = (page: Page) => page.getByRole('navigation', { name: 'Navegacion Tavimek' });
const open = (page: Page, label: string) =>
  nav(page).getByRole('button', { name: label, exact: true }).click();

test('the first paint does not wait for the screens chunk, which is fetched without a click', async ({
  page,
}) => {
  // The chunk's answer is held until the test lets it go.
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  let requested!: () => void;
  const fetched = new Promise<void>((resolve) => (requested = resolve));
  await page.route(LAZY_CHUNK, async (route) => {
    requested();
    await held;
    await route.continue();
  });

  await page.goto('/');
  await expect(canvas(page).getByRole('heading', { level: 1 })).toBeVisible();
  await fetched;

  // The losing order: a switch while the chunk is still on its way says so,
  // then draws the screen as soon as it is in.
  await open(page, 'Bitácora');
  await expect(canvas(page).getByRole('status')).toHaveText(SCREEN_LOADING_TEXT);
  await expect(canvas(page).getByRole('heading', { level: 1, name: 'Bitácora' })).toHaveCount(0);
  release();
  await expect(canvas(page).getByRole('heading', { level: 1, name: 'Bitácora' })).toBeVisible();
  await expect(canvas(page).getByRole('status')).toHaveCount(0);
});

test('once the chunk is in, a switch draws the screen at once', async ({ page }) => {
  const loaded = page.waitForResponse(LAZY_CHUNK);
  await page.goto('/');
  await loaded;
  await open(page, 'Workspace');
  await expect(canvas(page).getByRole('status')).toHaveCount(0);
  await expect(canvas(page).getByRole('tab', { name: 'Plan general' })).toBeVisible();
});

test('opened by its address, a lazy screen draws once its chunk is in', async ({ page }) => {
  await page.goto('/#field-core');
  await expect(canvas(page).getByRole('heading', { level: 1, name: 'Field Core' })).toBeVisible();
});

test('a screen whose chunk cannot be fetched shows its error card; the rest goes on', async ({
  page,
}) => {
  await page.route(LAZY_CHUNK, (route) => route.abort('connectionrefused'));
  await page.goto('/');
  await open(page, 'Bitácora');
  const card = canvas(page).getByRole('alert');
  await expect(card.getByRole('heading', { name: 'No se pudo mostrar este módulo' })).toBeVisible();
  await expect(card).toContainText('el resto de Tavimek sigue funcionando');

  await open(page, 'Welcome');
  await expect(canvas(page).getByRole('alert')).toHaveCount(0);
  await expect(canvas(page).getByRole('heading', { level: 1 })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Cambiar tema', exact: true })).toBeEnabled();
});

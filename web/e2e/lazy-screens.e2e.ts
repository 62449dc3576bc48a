// The screens other than Welcome ship in a chunk of their own: the first
// paint waits only for the main script, the chunk arrives in the background
// right after it, and a chunk that cannot be fetched leaves an error card in
// the canvas, never a blank one.

import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';

const LAZY_CHUNK = /\/assets\/lazy-screens-[\w-]+\.js$/;

const nav = (page: Page) => page.getByRole('navigation', { name: 'Navegacion Tavimek' });
const canvas = (page: Page) => page.getByRole('main', { name: 'Lienzo de contenido Tavimek' });
const open = (page: Page, label: string) =>
  nav(page).getByRole('button', { name: label, exact: true }).click();

test('the screens chunk is fetched after the first paint, without waiting for a click', async ({
  page,
}) => {
  const fetched = page.waitForRequest(LAZY_CHUNK);
  await page.goto('/');
  await expect(canvas(page).getByRole('heading', { level: 1 })).toBeVisible();
  await fetched;
  const [firstPaint, chunkStart] = await page.evaluate((source) => {
    const paint = performance.getEntriesByName('first-paint')[0];
    const chunk = performance
      .getEntriesByType('resource')
      .find((entry) => new RegExp(source).test(entry.name));
    return [paint?.startTime ?? null, chunk?.startTime ?? null];
  }, LAZY_CHUNK.source);
  expect(firstPaint).not.toBeNull();
  expect(chunkStart).toBeGreaterThan(firstPaint!);

  // By the time anyone clicks, the screen is there at once: no "opening" line.
  await open(page, 'Bitácora');
  await expect(canvas(page).getByRole('heading', { level: 1, name: 'Bitácora' })).toBeVisible();
  await expect(canvas(page).getByRole('status')).toHaveCount(0);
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
  await expect(page.getByRole('button', { name: 'Cambiar tema: Day' })).toBeEnabled();
});

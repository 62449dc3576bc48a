import { test as base, expect, type Page } from '@playwright/test';
import { SCREEN_LOADING_TEXT } from '../src/app/screen-loading';
import { startDistServer, type DistServer } from './serve-dist';

// One dist server per worker; every page test navigates relative to it.
export const test = base.extend<object, { distServer: DistServer }>({
  distServer: [
    // Playwright requires the first fixture argument to be a destructuring pattern.
    async ({}, use) => {
      const server = await startDistServer();
      await use(server);
      await server.close();
    },
    { scope: 'worker' },
  ],
  baseURL: async ({ distServer }, use) => {
    await use(distServer.url);
  },
});

export { expect };

/** The content area, where each module draws its screen. */
export const canvas = (page: Page) =>
  page.getByRole('main', { name: 'Lienzo de contenido Tavimek' });

/**
 * Waits until the module's screen is drawn. Screens ship as chunks of their
 * own: right after a navigation the content area may still show the loading
 * line, and a question asked of the screen then (how many tabs?) gets the
 * answer "none" instead of waiting.
 */
export async function screenDrawn(page: Page) {
  await expect(canvas(page)).toBeVisible();
  await expect(canvas(page).getByText(SCREEN_LOADING_TEXT)).toHaveCount(0);
}

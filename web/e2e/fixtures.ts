import { test as base, expect } from '@playwright/test';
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

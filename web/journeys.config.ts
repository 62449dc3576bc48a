import { defineConfig } from '@playwright/test';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// The user's journeys in the real app's WebKit window (journeys/README in
// the top-level README): Playwright is only the test runner here; the app
// is driven through WebKitWebDriver and the X server.
const webDir = fileURLToPath(new URL('.', import.meta.url));
const resultsDir = resolve(webDir, process.env.TEST_RESULTS_DIR ?? '../build/test-results');

export default defineConfig({
  testDir: 'journeys',
  testMatch: '*.journey.ts',
  outputDir: 'test-results/journeys',
  workers: 1,
  timeout: 180_000,
  expect: { timeout: 15_000 },
  forbidOnly: Boolean(process.env.CI),
  reporter: [['list'], ['junit', { outputFile: resolve(resultsDir, 'webkit-journeys.xml') }]],
});

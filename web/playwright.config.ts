import { defineConfig } from '@playwright/test';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = fileURLToPath(new URL('.', import.meta.url));
const resultsDir = resolve(webDir, process.env.TEST_RESULTS_DIR ?? '../build/test-results');

export default defineConfig({
  testDir: 'e2e',
  testMatch: '*.e2e.ts',
  outputDir: 'test-results',
  workers: 1,
  forbidOnly: Boolean(process.env.CI),
  reporter: [['list'], ['junit', { outputFile: resolve(resultsDir, 'web-e2e.xml') }]],
  use: {
    browserName: 'chromium',
    headless: true,
    // Debian's Chromium; Playwright's own browser builds are never installed.
    launchOptions: {
      executablePath: process.env.TAVIMEK_CHROMIUM ?? '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
});

// The look census, run by hand (never part of the suite): see style-census.ts.
import { defineConfig } from '@playwright/test';
import baseConfig from '../playwright.config';

export default defineConfig({
  ...baseConfig,
  testDir: '.',
  testMatch: 'style-census.ts',
  outputDir: '../test-results',
  timeout: 30 * 60_000,
  reporter: [['list']],
});

import { defineConfig } from '@playwright/test';

// Benchmarks in the real app's WebKit window (journeys/*.bench.ts), run by
// scripts/bench: the journeys' harness, Playwright only as the runner. Not
// tests: no JUnit report, and a figure that misses its target fails nothing.
export default defineConfig({
  testDir: 'journeys',
  testMatch: '*.bench.ts',
  outputDir: 'test-results/journeys-bench',
  workers: 1,
  timeout: 600_000,
  reporter: [['list']],
});

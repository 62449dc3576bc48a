import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';
import { defineConfig, mergeConfig } from 'vitest/config';
import viteConfig from './vite.config';

const webDir = fileURLToPath(new URL('.', import.meta.url));
const resultsDir = resolve(webDir, process.env.TEST_RESULTS_DIR ?? '../build/test-results');

// `npm run test:unit` runs the suite twice, under TZ=UTC and under
// TZ=America/Mexico_City, so that date handling cannot quietly depend on the
// machine's zone. Each run writes its own JUnit file: web-unit-utc.xml,
// web-unit-mx.xml (web-unit.xml when TZ is unset).
const zoneLabels: Record<string, string> = { UTC: 'utc', 'America/Mexico_City': 'mx' };
const zone = process.env.TZ;
const zoneLabel = zone ? (zoneLabels[zone] ?? zone.toLowerCase().replace(/[^a-z0-9]+/g, '-')) : '';
const junitFile = resolve(resultsDir, zoneLabel ? `web-unit-${zoneLabel}.xml` : 'web-unit.xml');

export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'happy-dom',
      include: ['src/**/*.test.{ts,tsx}', 'tooling/**/*.test.ts'],
      reporters: ['default', ['junit', { suiteName: `web unit (${zone ?? 'local time'})` }]],
      outputFile: { junit: junitFile },
      // Two cores: one worker keeps the machine responsive for the host build.
      pool: 'threads',
      poolOptions: { threads: { maxThreads: 1, minThreads: 1 } },
    },
  }),
);

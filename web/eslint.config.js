import { defineConfig, globalIgnores } from 'eslint/config';
import tseslint from 'typescript-eslint';
import tavimek from './tooling/feature-boundaries.mjs';

// Layers only look down: contracts/fixtures → storage → backend → status →
// components → screens → app. Each entry lists what a layer may not import.
const upper = [
  '**/components/**',
  '**/screens/**',
  '**/app/**',
  '**/chat/**',
  '**/identity/**',
  '**/overlays/**',
  '**/update/**',
];
const layer = (files, group, extra = {}) => ({
  files,
  ...extra,
  rules: {
    'no-restricted-imports': [
      'error',
      { patterns: [{ group, message: 'Layers only import from the layers below them.' }] },
    ],
  },
});

export default defineConfig(
  globalIgnores(['dist', 'dist-bench', 'test-results', 'playwright-report']),
  tseslint.configs.recommended,
  {
    plugins: { tavimek },
    rules: {
      eqeqeq: ['error', 'always'],
      'no-console': 'error',
      '@typescript-eslint/consistent-type-imports': 'error',
    },
  },
  layer(
    ['src/storage/**'],
    [...upper, 'preact', 'preact/*', '**/backend', '**/backend/**', '**/status', '**/status/**'],
  ),
  // The scripts the host injects into its own documents: plain browser
  // JavaScript in the bridge's isolated world, where the host puts `config`
  // in front of each (host/src/shell/scripts/host_scripts.h). ESLint reads
  // files outside this folder only with this file given as its config from
  // the repository root: `npm run lint` does so (lint:host-scripts).
  {
    files: ['host/src/shell/scripts/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        config: 'readonly',
        window: 'readonly',
        document: 'readonly',
        globalThis: 'readonly',
        CustomEvent: 'readonly',
        Element: 'readonly',
        URL: 'readonly',
        JSON: 'readonly',
        Object: 'readonly',
        Promise: 'readonly',
        String: 'readonly',
      },
    },
    rules: { 'no-undef': 'error' },
  },
  layer(['src/backend/**'], [...upper, 'preact', 'preact/*', '**/status', '**/status/**']),
  layer(['src/status/**'], [...upper, 'preact', 'preact/*'], {
    ignores: ['src/status/SourceStatusStrip.tsx', 'src/status/*.test.tsx'],
  }),
  layer(
    ['src/components/**'],
    upper.filter((group) => group !== '**/components/**'),
  ),
  layer(
    ['src/screens/**', 'src/chat/**', 'src/identity/**', 'src/overlays/**', 'src/update/**'],
    ['**/app/**', '**/app'],
  ),
  // Features (each folder of src/screens, and src/overlays) never import
  // each other (tooling/feature-boundaries.mjs).
  {
    files: ['src/screens/**', 'src/overlays/**'],
    rules: { 'tavimek/feature-boundaries': 'error' },
  },
);

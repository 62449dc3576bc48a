import { defineConfig, globalIgnores } from 'eslint/config';
import tseslint from 'typescript-eslint';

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
);

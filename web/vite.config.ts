import preact from '@preact/preset-vite';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import { appVersion } from './tooling/app-version';
import { bridgeContractPerChunk } from './tooling/bridge-contract-per-chunk';
import { plainDynamicImports } from './tooling/plain-dynamic-imports';
import { sampleDayCheck } from './tooling/sample-day-check';

const src = (path: string) => fileURLToPath(new URL(`./src/${path}`, import.meta.url));

export default defineConfig({
  // The host serves dist at the root of its origin; chunk preloads use root paths.
  base: '/',
  // The version project() in host/CMakeLists.txt states; the build stops when
  // it cannot be read (src/vite-env.d.ts types it).
  define: { __TAVIMEK_VERSION__: JSON.stringify(appVersion()) },
  plugins: [
    preact(),
    bridgeContractPerChunk(['core', 'updater', 'process'].map((name) => src(`bridge/${name}.ts`))),
    plainDynamicImports(),
    // The page ships sample-day.json unvalidated: a record that breaks its
    // contract stops the build here instead.
    sampleDayCheck(src('sample-day/sample-day.json')),
  ],
  build: {
    // index.html carries one script and every chunk is reached by import()
    // on first use, so the module-preload polyfill would be dead weight.
    modulePreload: false,
    // Terser with a second compress pass: measured 2.2 KB less Brotli on the
    // main script than esbuild's minifier (quality 11, as the host embeds it).
    minify: 'terser',
    terserOptions: { compress: { passes: 2 }, ecma: 2020, module: true },
    rollupOptions: {
      // The bridge modules are entries of their own so that each ships as a
      // separate chunk with stable export names, whether or not the frame
      // reaches them yet. The frame only ever loads them with import().
      input: {
        index: fileURLToPath(new URL('./index.html', import.meta.url)),
        core: src('bridge/core.ts'),
        updater: src('bridge/updater.ts'),
        process: src('bridge/process.ts'),
      },
      preserveEntrySignatures: 'exports-only',
      // The contracts only declare schemas and constants: a contract module
      // whose exports go unused can be dropped even when it is reached
      // through the contracts index (measured: without this the page carried
      // the event catalogue and the domain events it never reads).
      treeshake: {
        moduleSideEffects: (id) => !/[\\/]src[\\/]contracts[\\/]/.test(id),
      },
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
      },
    },
  },
});

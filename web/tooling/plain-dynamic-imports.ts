// Vite wraps every import() in a helper that first preloads the chunk's own
// imports and stylesheets. This page has neither to preload: module preload
// is off (index.html carries one script) and its one stylesheet is linked
// from index.html. Measured, the helper and its wrappers are 0.4 KB of
// Brotli in the main script; this plugin leaves plain import() calls, and
// stops the build if a chunk ever brings a stylesheet of its own (which only
// the helper would load).
import type { Plugin } from 'vite';

const WRAPPED =
  /__vitePreload\(\(\) => (import\((['"])[^'"]+\2\)),\s*__VITE_IS_MODERN__\s*\?\s*__VITE_PRELOAD__\s*:\s*void 0\)/g;

export function plainDynamicImports(): Plugin {
  return {
    name: 'tavimek:plain-dynamic-imports',
    apply: 'build',
    enforce: 'post',
    renderChunk(code) {
      if (!code.includes('__vitePreload(')) return null;
      return { code: code.replace(WRAPPED, '$1'), map: null };
    },
    generateBundle(_, bundle) {
      for (const chunk of Object.values(bundle)) {
        if (chunk.type !== 'chunk' || chunk.isEntry) continue;
        const own = [...(chunk.viteMetadata?.importedCss ?? [])];
        if (own.length > 0) {
          this.error(
            `${chunk.fileName} brings its own stylesheet (${own.join(', ')}), which only ` +
              "Vite's preload helper would load: import it from the main script instead",
          );
        }
      }
    },
  };
}

// The bridge chunks (core, updater, process) are entries of their own and
// read modules the frame reads too: the bridge contract, the page's failure
// shape, the validation library. A module that several entries import
// becomes a chunk of its own, which the page would then have to fetch
// before anything else. Instead each bridge chunk gets its own copy of
// everything it imports (the project's modules, the JSON they read and the
// packages alike), told apart by a query on the module id; after
// tree-shaking a copy holds only what that chunk uses. None of these
// modules holds state, so a copy per chunk changes nothing but where the
// code sits. Another bridge entry stays the one shared module it must be.
import { basename } from 'node:path';
import type { Plugin } from 'vite';

const QUERY = '?bridge-chunk=';

export function bridgeContractPerChunk(bridgeEntries: readonly string[]): Plugin {
  const entries = new Set(bridgeEntries);
  return {
    name: 'tavimek:bridge-contract-per-chunk',
    enforce: 'pre',
    async resolveId(source, importer, options) {
      if (!importer) return null;
      const at = importer.indexOf(QUERY);
      const chunk =
        at >= 0
          ? importer.slice(at + QUERY.length)
          : entries.has(importer)
            ? basename(importer, '.ts')
            : null;
      if (chunk === null) return null;
      const resolved = await this.resolve(source, at >= 0 ? importer.slice(0, at) : importer, {
        ...options,
        skipSelf: true,
      });
      // Another bridge entry (updater and process import core) stays the
      // one shared module it must be: it holds the calls in flight.
      if (!resolved || entries.has(resolved.id)) return null;
      return `${resolved.id}${QUERY}${chunk}`;
    },
  };
}

// The bridge chunks (core, updater, process) are entries of their own and
// read the bridge contract, as the frame does. A module that several
// entries import becomes a chunk of its own, which the page would then have
// to fetch and preload before anything else. Instead each bridge chunk gets
// its own copy of the contract module (and of the JSON it reads), told
// apart by a query on the module id; after tree-shaking a copy holds only
// the names that chunk uses. A bridge chunk's own helper modules (a
// sibling that is not itself a bridge entry, such as core's call limits)
// are tagged the same way, so that the contract they read is that chunk's
// copy too.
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
      const isJson = source.endsWith('/contract/bridge.json');
      const isSibling = source.startsWith('./');
      if (!isJson && !isSibling) return null;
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

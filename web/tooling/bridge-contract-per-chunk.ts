// The bridge chunks (core, updater, process) are entries of their own and
// read the bridge contract, as the frame does. A module that several
// entries import becomes a chunk of its own, which the page would then have
// to fetch and preload before anything else. Instead each bridge chunk gets
// its own copy of the contract module (and of the JSON it reads), told
// apart by a query on the module id; after tree-shaking a copy holds only
// the names that chunk uses.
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
      const isContract = at < 0 && source === './contract';
      const isJson = at >= 0 && source.endsWith('/contract/bridge.json');
      if (!isContract && !isJson) return null;
      const resolved = await this.resolve(source, at >= 0 ? importer.slice(0, at) : importer, {
        ...options,
        skipSelf: true,
      });
      return resolved ? `${resolved.id}${QUERY}${chunk}` : null;
    },
  };
}

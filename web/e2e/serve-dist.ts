// Serves a built dist folder over loopback HTTP with the same lookup rules and
// content types as the desktop host uses for the assets compiled into it
// (tooling/asset-lookup.mjs), so that browser tests see the page exactly as
// the host delivers it.
//
// Files are read into memory once at start and only that map is ever served:
// no request can reach the file system.

import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { fileURLToPath } from 'node:url';
import { assetRequestHandler, readAssets } from '../tooling/asset-lookup.mjs';

// TAVIMEK_DIST_DIR points the page tests at another build (for example one
// made with `vite build --outDir` elsewhere, so parallel work does not share dist).
export const defaultDistDir =
  process.env.TAVIMEK_DIST_DIR ?? fileURLToPath(new URL('../dist', import.meta.url));

export interface DistServer {
  /** Origin of the server, e.g. http://127.0.0.1:41234 */
  url: string;
  close: () => Promise<void>;
}

export async function startDistServer(distDir: string = defaultDistDir): Promise<DistServer> {
  let assets: Map<string, Buffer>;
  try {
    assets = readAssets(distDir);
  } catch (error) {
    throw new Error(`cannot read ${distDir}; run "npm run build" first`, { cause: error });
  }

  const server = createServer(assetRequestHandler(assets));

  await new Promise<void>((resolveListen, rejectListen) => {
    server.once('error', rejectListen);
    server.listen(0, '127.0.0.1', () => resolveListen());
  });
  const { port } = server.address() as AddressInfo;

  return {
    url: `http://127.0.0.1:${port}`,
    close: () =>
      new Promise<void>((resolveClose, rejectClose) => {
        server.close((error) => (error ? rejectClose(error) : resolveClose()));
        server.closeAllConnections();
      }),
  };
}

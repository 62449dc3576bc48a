// Serves a built dist folder over loopback HTTP with the same lookup rules and
// content types as the desktop host uses for the assets compiled into it
// (tooling/asset-lookup.mjs), so that browser tests see the page exactly as
// the host delivers it.
//
// Files are read into memory once at start and only that map is ever served:
// no request can reach the file system.

import { createServer } from 'node:http';
import { fileURLToPath } from 'node:url';
import { assetRequestHandler, readAssets } from '../tooling/asset-lookup.mjs';
import { listenOnLoopback, type Listening } from './listen-on-loopback';

// TAVIMEK_DIST_DIR points the page tests at another build (for example one
// made with `vite build --outDir` elsewhere, so parallel work does not share dist).
export const defaultDistDir =
  process.env.TAVIMEK_DIST_DIR ?? fileURLToPath(new URL('../dist', import.meta.url));

export type DistServer = Listening;

export async function startDistServer(distDir: string = defaultDistDir): Promise<DistServer> {
  let assets: Map<string, Buffer>;
  try {
    assets = readAssets(distDir);
  } catch (error) {
    throw new Error(`cannot read ${distDir}; run "npm run build" first`, { cause: error });
  }

  return listenOnLoopback(createServer(assetRequestHandler(assets)));
}

// Serves a built dist folder over loopback HTTP with the same lookup rules as
// the desktop host uses for the assets compiled into it, so that browser
// tests see the page exactly as the host delivers it.
//
// Files are read into memory once at start and only that map is ever served:
// no request can reach the file system.

import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// TAVIMEK_DIST_DIR points the page tests at another build (for example one
// made with `vite build --outDir` elsewhere, so parallel work does not share dist).
export const defaultDistDir =
  process.env.TAVIMEK_DIST_DIR ?? fileURLToPath(new URL('../dist', import.meta.url));

const contentTypes: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

export function contentTypeFor(key: string): string {
  return contentTypes[extname(key).toLowerCase()] ?? 'application/octet-stream';
}

/** Reads every file under `dir`; keys are '/'-separated paths with a leading '/'. */
export function readAssets(dir: string): Map<string, Buffer> {
  const assets = new Map<string, Buffer>();
  const walk = (abs: string, rel: string) => {
    for (const entry of readdirSync(abs, { withFileTypes: true })) {
      const childAbs = join(abs, entry.name);
      const childRel = `${rel}/${entry.name}`;
      if (entry.isDirectory()) walk(childAbs, childRel);
      else if (entry.isFile()) assets.set(childRel, readFileSync(childAbs));
    }
  };
  walk(dir, '');
  return assets;
}

const isHex = (byte: number | undefined) =>
  byte !== undefined &&
  ((byte >= 0x30 && byte <= 0x39) ||
    (byte >= 0x41 && byte <= 0x46) ||
    (byte >= 0x61 && byte <= 0x66));

/**
 * Percent-decodes to bytes and reads them as UTF-8. A '%' not followed by two
 * hex digits stays as it is; bytes that are not valid UTF-8 become U+FFFD.
 */
export function percentDecode(text: string): string {
  const input = new TextEncoder().encode(text);
  const output = new Uint8Array(input.length);
  let length = 0;
  for (let i = 0; i < input.length; i++) {
    const byte = input[i]!;
    if (byte === 0x25 && isHex(input[i + 1]) && isHex(input[i + 2])) {
      output[length++] = parseInt(String.fromCharCode(input[i + 1]!, input[i + 2]!), 16);
      i += 2;
    } else {
      output[length++] = byte;
    }
  }
  return new TextDecoder('utf-8', { fatal: false, ignoreBOM: true }).decode(
    output.subarray(0, length),
  );
}

/** Turns a request URL into the asset name that is looked up first. */
export function assetPath(requestUrl: string): string {
  let path = requestUrl;
  const cut = path.search(/[?#]/);
  if (cut !== -1) path = path.slice(0, cut);
  // An absolute-form target keeps only its path.
  const authority = /^[a-zA-Z][a-zA-Z0-9+.-]*:\/\/[^/]*/.exec(path);
  if (authority) path = path.slice(authority[0].length);
  if (path.endsWith('/')) path = path.slice(0, -1);
  path = percentDecode(path);
  if (path.startsWith('/')) path = path.slice(1);
  return path === '' ? 'index.html' : path;
}

/** The map key served for a request URL, or undefined when not even index.html exists. */
export function resolveAsset(requestUrl: string, assets: ReadonlyMap<string, Buffer>) {
  const path = assetPath(requestUrl);
  const candidates = [`/${path}`, `/${path}.html`, `/${path}/index.html`, '/index.html'];
  return candidates.find((key) => assets.has(key));
}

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

  const server = createServer((request, response) => {
    const key = resolveAsset(request.url ?? '/', assets);
    const body = key === undefined ? undefined : assets.get(key);
    if (key === undefined || body === undefined) {
      const message = Buffer.from('index.html is missing\n');
      response.writeHead(500, {
        'Content-Type': 'text/plain',
        'Content-Length': message.length,
      });
      response.end(message);
      return;
    }
    response.writeHead(200, { 'Content-Type': contentTypeFor(key), 'Content-Length': body.length });
    response.end(body);
  });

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

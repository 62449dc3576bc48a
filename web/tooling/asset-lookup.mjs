// The host's asset lookup for the page-side servers: the dist server the
// Chromium tests load the page from (e2e/serve-dist.ts) and the benchmarks'
// page servers (bench/harness.mjs, scripts/bench-startup.mjs). It answers
// as host/src/assets/asset_server.h does, with the content types of
// contract/content-types.json, so every browser sees the page as the host
// delivers it; contract/asset-lookup-cases.json holds both to that.
// Plain JavaScript (typed by asset-lookup.d.mts) so that Node runs it as is.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const contentTypes = JSON.parse(
  readFileSync(new URL('../../contract/content-types.json', import.meta.url), 'utf8'),
);

/** The type of the plain-text body of an error answer. */
export const ERROR_CONTENT_TYPE = contentTypes.errorBody;

/** The Content-Type of an asset key, by its extension in any case. */
export function contentTypeFor(key) {
  const name = key.slice(key.lastIndexOf('/') + 1);
  const dot = name.lastIndexOf('.');
  const extension = dot === -1 ? '' : name.slice(dot).toLowerCase();
  return Object.hasOwn(contentTypes.byExtension, extension)
    ? contentTypes.byExtension[extension]
    : contentTypes.unknown;
}

const isHex = (byte) =>
  byte !== undefined &&
  ((byte >= 0x30 && byte <= 0x39) ||
    (byte >= 0x41 && byte <= 0x46) ||
    (byte >= 0x61 && byte <= 0x66));

/**
 * Percent-decodes to bytes and reads them as UTF-8. A '%' not followed by two
 * hex digits stays as it is; bytes that are not valid UTF-8 become U+FFFD.
 */
export function percentDecode(text) {
  const input = new TextEncoder().encode(text);
  const output = new Uint8Array(input.length);
  let length = 0;
  for (let i = 0; i < input.length; i++) {
    const byte = input[i];
    if (byte === 0x25 && isHex(input[i + 1]) && isHex(input[i + 2])) {
      output[length++] = parseInt(String.fromCharCode(input[i + 1], input[i + 2]), 16);
      i += 2;
    } else {
      output[length++] = byte;
    }
  }
  return new TextDecoder('utf-8', { fatal: false, ignoreBOM: true }).decode(
    output.subarray(0, length),
  );
}

/**
 * The asset name a request URL looks up first: query and fragment dropped,
 * then the scheme and authority; one trailing '/' removed; percent-decoded;
 * one leading '/' removed; the empty path is "index.html".
 */
export function assetPath(requestUrl) {
  let path = requestUrl;
  const cut = path.search(/[?#]/);
  if (cut !== -1) path = path.slice(0, cut);
  const schemeEnd = path.indexOf('://');
  if (schemeEnd !== -1) {
    const pathStart = path.indexOf('/', schemeEnd + 3);
    path = pathStart === -1 ? '' : path.slice(pathStart);
  }
  if (path.endsWith('/')) path = path.slice(0, -1);
  path = percentDecode(path);
  if (path.startsWith('/')) path = path.slice(1);
  return path === '' ? 'index.html' : path;
}

/**
 * The key that answers a request URL: the path, then the path + ".html",
 * + "/index.html", then "/index.html" (a deep link yields the page).
 * Undefined when not even "/index.html" exists.
 */
export function resolveAsset(requestUrl, assets) {
  const path = `/${assetPath(requestUrl)}`;
  return [path, `${path}.html`, `${path}/index.html`, '/index.html'].find((key) => assets.has(key));
}

/** What the host answers: the asset with its type, or 500 with a plain-text reason. */
export function answerAssetRequest(requestUrl, assets) {
  const key = resolveAsset(requestUrl, assets);
  if (key === undefined) {
    return {
      status: 500,
      contentType: ERROR_CONTENT_TYPE,
      body: Buffer.from('asset_not_found: index.html is missing from the asset table\n'),
    };
  }
  return { status: 200, contentType: contentTypeFor(key), body: assets.get(key), key };
}

/** Reads every file under `dir` into memory; keys are '/'-separated paths with a leading '/'. */
export function readAssets(dir) {
  const assets = new Map();
  const walk = (abs, rel) => {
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

/**
 * A Node request handler serving `assets` (from readAssets) by these rules;
 * `headers` are added to every answer (e.g. no caching for benchmarks).
 * No request reaches the file system.
 */
export function assetRequestHandler(assets, headers = {}) {
  return (request, response) => {
    const answer = answerAssetRequest(request.url ?? '/', assets);
    response.writeHead(answer.status, {
      ...headers,
      'Content-Type': answer.contentType,
      'Content-Length': answer.body.length,
    });
    response.end(answer.body);
  };
}

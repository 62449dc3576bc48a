// The update manifest on loopback HTTPS, where the app's updater is pointed
// in automation mode (--automation-updater-endpoint). It records every
// request as it arrived (method, path, headers) and answers `latest.json`
// with the manifest the journey sets; anything else is 404. A journey that
// needs two checks to overlap holds the next answer back until it releases
// it with the manifest of its choice. It can also serve an update archive
// that stops partway until the journey lets the rest go, so that a download
// can be looked at while it runs.

import type { IncomingHttpHeaders, ServerResponse } from 'node:http';
import { createServer } from 'node:https';
import type { AddressInfo } from 'node:net';
import type { TestCertificates } from './test-certificates';

export const MANIFEST_PATH = '/latest.json';

/** The manifest as the host's updater reads it (host/src/updater/manifest.h). */
export interface UpdateManifest {
  version: string;
  notes?: string;
  pub_date?: string;
  platforms?: Record<string, { url: string; signature: string }>;
}

export interface ManifestRequest {
  method: string;
  path: string;
  headers: IncomingHttpHeaders;
}

/** A request held back: `arrived` settles when it is there; `release` answers it. */
export interface HeldAnswer {
  arrived: Promise<void>;
  release(manifest: UpdateManifest): void;
}

/** An archive whose body stops after `sentBytes` until `release`. */
export interface HeldArchive {
  /** The archive's address on this server. */
  url: string;
  /** Settles when the first part has been written to the app's request. */
  reachedHold: Promise<void>;
  release(): void;
}

export interface ManifestServer {
  /** The manifest's address, https://127.0.0.1:PORT/latest.json */
  endpoint: string;
  requests: ManifestRequest[];
  /** TLS handshakes that failed (a client that does not trust the certificate). */
  failedHandshakes: number;
  /** What `latest.json` is answered with (when no answer is held). */
  manifest: UpdateManifest | null;
  /** Holds the answer to the next request to `latest.json`. */
  holdNext(): HeldAnswer;
  /** Serves `body` at `path` (with its length), pausing after `sentBytes`. */
  holdArchive(path: string, body: Buffer, sentBytes: number): HeldArchive;
  close(): Promise<void>;
}

function send(response: ServerResponse, manifest: UpdateManifest | null) {
  if (!manifest) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'content-type': 'application/json' });
  response.end(JSON.stringify(manifest));
}

export async function startManifestServer(
  certificates: Pick<TestCertificates, 'cert' | 'key'>,
): Promise<ManifestServer> {
  const requests: ManifestRequest[] = [];
  const held: { arrive: () => void; answer: Promise<UpdateManifest> }[] = [];
  const open = new Set<ServerResponse>();
  const state = { manifest: null as UpdateManifest | null };
  const archives = new Map<
    string,
    { body: Buffer; sentBytes: number; reached: () => void; rest: Promise<void> }
  >();

  const server = createServer({ cert: certificates.cert, key: certificates.key }, (req, res) => {
    const path = req.url ?? '';
    requests.push({ method: req.method ?? '', path, headers: req.headers });
    const archive = archives.get(path);
    if (archive) {
      open.add(res);
      res.writeHead(200, {
        'content-type': 'application/octet-stream',
        'content-length': String(archive.body.length),
      });
      res.write(archive.body.subarray(0, archive.sentBytes), () => archive.reached());
      void archive.rest.then(() => {
        open.delete(res);
        if (!res.destroyed) res.end(archive.body.subarray(archive.sentBytes));
      });
      return;
    }
    if (path !== MANIFEST_PATH) {
      res.writeHead(404).end();
      return;
    }
    const hold = held.shift();
    if (!hold) {
      send(res, state.manifest);
      return;
    }
    open.add(res);
    hold.arrive();
    void hold.answer.then((manifest) => {
      open.delete(res);
      if (!res.destroyed) send(res, manifest);
    });
  });
  const handshakes = { failed: 0 };
  server.on('tlsClientError', () => (handshakes.failed += 1));
  await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
  const { port } = server.address() as AddressInfo;

  return {
    endpoint: `https://127.0.0.1:${port}${MANIFEST_PATH}`,
    requests,
    get failedHandshakes() {
      return handshakes.failed;
    },
    get manifest() {
      return state.manifest;
    },
    set manifest(manifest) {
      state.manifest = manifest;
    },
    holdNext() {
      let arrive!: () => void;
      let release!: (manifest: UpdateManifest) => void;
      const arrived = new Promise<void>((done) => (arrive = done));
      const answer = new Promise<UpdateManifest>((done) => (release = done));
      held.push({ arrive, answer });
      return { arrived, release };
    },
    holdArchive(path, body, sentBytes) {
      let reached!: () => void;
      let release!: () => void;
      const reachedHold = new Promise<void>((done) => (reached = done));
      const rest = new Promise<void>((done) => (release = done));
      archives.set(path, { body, sentBytes, reached, rest });
      return { url: `https://127.0.0.1:${port}${path}`, reachedHold, release };
    },
    close: () =>
      new Promise<void>((closed) => {
        for (const response of open) response.destroy();
        server.closeAllConnections();
        server.close(() => closed());
      }),
  };
}

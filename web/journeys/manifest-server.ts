// The update manifest on loopback HTTPS, where the app's updater is pointed
// in automation mode (--automation-updater-endpoint). It records every
// request as it arrived (method, path, headers) and answers `latest.json`
// with the manifest the journey sets; anything else is 404. A journey that
// needs two checks to overlap holds the next answer back until it releases
// it with the manifest of its choice.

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

  const server = createServer({ cert: certificates.cert, key: certificates.key }, (req, res) => {
    const path = req.url ?? '';
    requests.push({ method: req.method ?? '', path, headers: req.headers });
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
    close: () =>
      new Promise<void>((closed) => {
        for (const response of open) response.destroy();
        server.closeAllConnections();
        server.close(() => closed());
      }),
  };
}

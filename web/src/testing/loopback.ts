// For tests: a loopback HTTP server that records every request and answers
// each path with what the test set (a JSON body, raw text, nothing, or a
// stall that never answers until the server closes), an
// in-memory session storage on a stand-in window for Node test files, and a
// secret store that records its calls together with what session storage
// held at the moment of each call.
import { createServer } from 'node:http';
import type { IncomingHttpHeaders, Server, ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { vi } from 'vitest';
import { failure, success } from '../outcome/outcome';
import type { SessionSecretName, SessionSecretStore } from '../storage';

export interface SeenRequest {
  readonly method: string;
  readonly path: string;
  readonly headers: IncomingHttpHeaders;
  readonly body: string;
}

export type Reply =
  | {
      readonly status: number;
      readonly json?: unknown;
      readonly raw?: string;
      readonly contentType?: string;
      /** More answer headers, for example a redirect's `location`. */
      readonly headers?: Readonly<Record<string, string>>;
    }
  | 'stall';

export interface Loopback {
  readonly origin: string;
  readonly seen: SeenRequest[];
  readonly replies: Map<string, Reply>;
  close(): Promise<void>;
}

export async function startLoopback(): Promise<Loopback> {
  const seen: SeenRequest[] = [];
  const replies = new Map<string, Reply>();
  const stalled = new Set<ServerResponse>();
  const server: Server = createServer((request, response) => {
    let body = '';
    request.setEncoding('utf8');
    request.on('data', (chunk: string) => (body += chunk));
    request.on('end', () => {
      const path = request.url ?? '';
      seen.push({ method: request.method ?? '', path, headers: request.headers, body });
      const reply = replies.get(path) ?? { status: 404 };
      if (reply === 'stall') {
        stalled.add(response);
        return;
      }
      const text = reply.raw ?? (reply.json === undefined ? '' : JSON.stringify(reply.json));
      response.writeHead(reply.status, {
        'content-type': reply.contentType ?? 'application/json',
        ...reply.headers,
      });
      response.end(text);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    seen,
    replies,
    close: () =>
      new Promise<void>((resolve) => {
        for (const response of stalled) response.destroy();
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** An origin where nothing listens: a port that was free a moment ago. */
export async function closedOrigin(): Promise<string> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  await new Promise((resolve) => server.close(resolve));
  return origin;
}

/** Session (and local) storage for Node test files, held in `session`. */
export function stubBrowserStorage(session: Map<string, string>): void {
  const memory = (store: Map<string, string>) => ({
    getItem: (key: string) => store.get(key) ?? null,
    setItem: (key: string, value: string) => void store.set(key, String(value)),
    removeItem: (key: string) => void store.delete(key),
  });
  vi.stubGlobal('window', { sessionStorage: memory(session), localStorage: memory(new Map()) });
}

export interface StoreCall {
  readonly op: 'get' | 'set' | 'delete';
  readonly name: SessionSecretName;
  readonly value?: string;
  /** Session storage as it stood when the call was made. */
  readonly session: Readonly<Record<string, string>>;
}

export interface RecordingStore extends SessionSecretStore {
  readonly items: Map<string, string>;
  readonly calls: StoreCall[];
}

/**
 * A secret store over a map. `unreachable` makes every call fail, the way
 * a caller's own store might fail.
 */
export function recordingStore(
  session: Map<string, string>,
  options: { unreachable?: boolean } = {},
): RecordingStore {
  const items = new Map<string, string>();
  const calls: StoreCall[] = [];
  const record = (op: StoreCall['op'], name: SessionSecretName, value?: string) => {
    calls.push({ op, name, value, session: Object.fromEntries(session) });
    return options.unreachable ? failure('keychain_unreachable') : null;
  };
  return {
    items,
    calls,
    async get(name) {
      return record('get', name) ?? success(items.get(name) ?? null);
    },
    async set(name, value) {
      const failed = record('set', name, value);
      if (!failed) items.set(name, value);
      return failed ?? success(undefined);
    },
    async delete(name) {
      const failed = record('delete', name);
      if (!failed) items.delete(name);
      return failed ?? success(undefined);
    },
  };
}

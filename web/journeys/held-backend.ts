// A loopback stand-in for the platform backend whose answers may wait: the
// same recording server as the browser tests' stand-in (e2e/stand-in-backend),
// except that an answer can be a promise, so a journey can hold one request
// while the user goes on working and release it when the losing order is set
// up. The page runs on tavimek://localhost, so every request it sends is
// cross-origin and preflighted; preflights are answered at once and recorded
// apart.

import { createServer } from 'node:http';
import type { RecordedRequest, StandInAnswer } from '../e2e/stand-in-backend';
import { eventually } from './read';
import { listenOnLoopback } from '../e2e/listen-on-loopback';

export type { RecordedRequest, StandInAnswer };

export interface HeldBackend {
  /** Base address, e.g. http://127.0.0.1:41234 */
  url: string;
  /** Requests other than preflights, in arrival order. */
  requests: RecordedRequest[];
  /** Decides the answer to each request; 404 with no body by default. */
  answer: (request: RecordedRequest) => StandInAnswer | Promise<StandInAnswer>;
  /** Waits until `count` requests to `path` have arrived; returns the last of them. */
  waitForRequests(path: string, count: number): Promise<RecordedRequest>;
  close(): Promise<void>;
}

/** An answer the test gives later: pass `held.answer` to the server, call `release` when ready. */
export function heldAnswer(): {
  answer: Promise<StandInAnswer>;
  release(answer: StandInAnswer): void;
} {
  let release!: (answer: StandInAnswer) => void;
  const answer = new Promise<StandInAnswer>((resolve) => (release = resolve));
  return { answer, release };
}

const CORS_METHODS = 'GET, POST, PATCH';
const CORS_HEADERS = 'accept, content-type, authorization, x-tenant-id, x-actor-id';

export async function startHeldBackend(): Promise<HeldBackend> {
  const requests: RecordedRequest[] = [];
  const backend = {
    requests,
    answer: (() => ({ status: 404 })) as HeldBackend['answer'],
  };

  const server = createServer((req, res) => {
    let body = '';
    req.setEncoding('utf8');
    req.on('data', (chunk: string) => (body += chunk));
    req.on('end', () => {
      const cors = {
        'Access-Control-Allow-Origin': req.headers.origin ?? '*',
        'Access-Control-Allow-Methods': CORS_METHODS,
        'Access-Control-Allow-Headers': CORS_HEADERS,
      };
      if (req.method === 'OPTIONS') {
        res.writeHead(204, cors).end();
        return;
      }
      const recorded = {
        method: req.method ?? '',
        path: req.url ?? '',
        headers: req.headers,
        body,
      };
      requests.push(recorded);
      void Promise.resolve(backend.answer(recorded)).then(({ status, body: answer, headers }) => {
        if (res.destroyed) return; // the page gave up (its time-out) meanwhile
        const text = answer === undefined ? '' : JSON.stringify(answer);
        res
          .writeHead(status, { ...headers, ...cors, 'Content-Type': 'application/json' })
          .end(text);
      });
    });
  });

  const listening = await listenOnLoopback(server);

  return Object.assign(backend, {
    url: listening.url,
    waitForRequests: (path: string, count: number) =>
      eventually(
        async () => requests.filter((request) => request.path === path)[count - 1],
        15_000,
        `${count} request(s) to ${path}`,
      ),
    close: listening.close,
  });
}

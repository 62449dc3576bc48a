// A loopback stand-in for the platform backend: a plain Node HTTP server
// that records every request the page sends and answers with whatever the
// test sets. It answers CORS preflights itself (the page runs on another
// loopback port, and its identity headers make every request preflighted),
// recording them apart, so a test can tell "no request at all" from "no
// answered request".

import { createServer } from 'node:http';
import type { IncomingHttpHeaders } from 'node:http';
import { listenOnLoopback } from './listen-on-loopback';

export interface RecordedRequest {
  method: string;
  path: string;
  headers: IncomingHttpHeaders;
  body: string;
}

export interface StandInAnswer {
  status: number;
  body?: unknown;
  /** Extra response headers (caching rules, for instance). */
  headers?: Record<string, string>;
}

export interface StandInBackend {
  /** Base address, e.g. http://127.0.0.1:41234 */
  url: string;
  /** Requests other than preflights, in arrival order. */
  requests: RecordedRequest[];
  /** Preflight (OPTIONS) requests, in arrival order. */
  preflights: RecordedRequest[];
  /** Decides the answer to each recorded request; 404 with no body by default. */
  answer: (request: RecordedRequest) => StandInAnswer;
  close: () => Promise<void>;
}

/** What the stand-in allows in its answers to CORS preflights. */
export interface CorsAllowance {
  methods: string;
  headers: string;
}

const BACKEND_CORS: CorsAllowance = {
  methods: 'GET, POST, PATCH',
  headers: 'accept, content-type, authorization, x-tenant-id, x-actor-id',
};

export async function startStandInBackend(
  allowance: CorsAllowance = BACKEND_CORS,
): Promise<StandInBackend> {
  const standIn: Omit<StandInBackend, 'url' | 'close'> = {
    requests: [],
    preflights: [],
    answer: () => ({ status: 404 }),
  };

  const server = createServer((req, res) => {
    let body = '';
    req.setEncoding('utf8');
    req.on('data', (chunk: string) => (body += chunk));
    req.on('end', () => {
      const recorded: RecordedRequest = {
        method: req.method ?? '',
        path: req.url ?? '',
        headers: req.headers,
        body,
      };
      const cors = {
        'Access-Control-Allow-Origin': req.headers.origin ?? '*',
        'Access-Control-Allow-Methods': allowance.methods,
        'Access-Control-Allow-Headers': allowance.headers,
      };
      if (recorded.method === 'OPTIONS') {
        standIn.preflights.push(recorded);
        res.writeHead(204, cors).end();
        return;
      }
      standIn.requests.push(recorded);
      const { status, body: answerBody, headers } = standIn.answer(recorded);
      const text = answerBody === undefined ? '' : JSON.stringify(answerBody);
      res.writeHead(status, { ...headers, ...cors, 'Content-Type': 'application/json' }).end(text);
    });
  });

  const listening = await listenOnLoopback(server);

  return Object.assign(standIn, {
    url: listening.url,
    close: listening.close,
  });
}

// Loopback stand-ins for the auth service and the platform backend that
// answer CORS the way a deployed service must for the app's real origin:
// a preflight is allowed only for the one origin the service names, and only
// for the methods and request headers it names; anything else gets a 403
// without allowances, and answers to other requests carry the allowed
// origin only when the request came from it. (The page tests' stand-ins
// allow every origin, since there the page's loopback port changes by run.)
//
// Each stand-in records every preflight with the verdict it gave, and every
// other request that reached it, so a journey can tell "refused by the
// preflight" from "never asked".

import { createServer, type IncomingHttpHeaders } from 'node:http';
import type { RecordedRequest, StandInAnswer } from '../e2e/stand-in-backend';
import { listenOnLoopback } from '../e2e/listen-on-loopback';

export type { RecordedRequest, StandInAnswer };

/** The origin of every document the app shows. */
export const APP_ORIGIN = 'tavimek://localhost';

export interface CorsPolicy {
  /** The one origin allowed (exact match, as the browser sends it). */
  readonly origin: string;
  readonly methods: readonly string[];
  /** Request headers allowed beyond the CORS-safelisted ones, lower case. */
  readonly headers: readonly string[];
}

/** What the platform backend allows the app: its three methods and the identity headers. */
export const BACKEND_POLICY: CorsPolicy = {
  origin: APP_ORIGIN,
  methods: ['GET', 'POST', 'PATCH'],
  headers: ['authorization', 'content-type', 'x-actor-id', 'x-tenant-id'],
};

/** What the auth service allows the app: password sign-in and sign-up. */
export const AUTH_POLICY: CorsPolicy = {
  origin: APP_ORIGIN,
  methods: ['POST'],
  headers: ['apikey', 'content-type'],
};

export interface RecordedPreflight {
  readonly origin: string | undefined;
  readonly path: string;
  /** Access-Control-Request-Method as sent. */
  readonly method: string | undefined;
  /** Access-Control-Request-Headers as sent, split and lower-cased. */
  readonly headers: readonly string[];
  readonly allowed: boolean;
}

export interface CorsStandIn {
  /** Base address, e.g. http://127.0.0.1:41234 */
  readonly url: string;
  readonly preflights: RecordedPreflight[];
  /** Requests other than preflights, in arrival order. */
  readonly requests: RecordedRequest[];
  /** Decides the answer to each request; 404 with no body by default. */
  answer: (request: RecordedRequest) => StandInAnswer;
  close(): Promise<void>;
}

function requestedHeaders(headers: IncomingHttpHeaders): string[] {
  const listed = headers['access-control-request-headers'] ?? '';
  return listed
    .split(',')
    .map((name) => name.trim().toLowerCase())
    .filter(Boolean);
}

function judge(policy: CorsPolicy, headers: IncomingHttpHeaders, path: string): RecordedPreflight {
  const method = headers['access-control-request-method'];
  const asked = requestedHeaders(headers);
  const allowed =
    headers.origin === policy.origin &&
    method !== undefined &&
    policy.methods.includes(method) &&
    asked.every((name) => policy.headers.includes(name));
  return { origin: headers.origin, path, method, headers: asked, allowed };
}

export async function startCorsStandIn(policy: CorsPolicy): Promise<CorsStandIn> {
  const preflights: RecordedPreflight[] = [];
  const requests: RecordedRequest[] = [];
  const standIn: Pick<CorsStandIn, 'preflights' | 'requests' | 'answer'> = {
    preflights,
    requests,
    answer: () => ({ status: 404 }),
  };

  const server = createServer((req, res) => {
    let body = '';
    req.setEncoding('utf8');
    req.on('data', (chunk: string) => (body += chunk));
    req.on('end', () => {
      const path = req.url ?? '';
      // Caches in between must keep one answer per origin.
      const vary = { Vary: 'Origin' };
      if (req.method === 'OPTIONS') {
        const verdict = judge(policy, req.headers, path);
        preflights.push(verdict);
        if (!verdict.allowed) {
          res.writeHead(403, vary).end();
          return;
        }
        res
          .writeHead(204, {
            ...vary,
            'Access-Control-Allow-Origin': policy.origin,
            'Access-Control-Allow-Methods': policy.methods.join(', '),
            'Access-Control-Allow-Headers': policy.headers.join(', '),
          })
          .end();
        return;
      }
      const recorded: RecordedRequest = {
        method: req.method ?? '',
        path,
        headers: req.headers,
        body,
      };
      requests.push(recorded);
      const { status, body: answerBody, headers } = standIn.answer(recorded);
      const allowOrigin =
        req.headers.origin === policy.origin
          ? { 'Access-Control-Allow-Origin': policy.origin }
          : {};
      const text = answerBody === undefined ? '' : JSON.stringify(answerBody);
      res
        .writeHead(status, {
          ...headers,
          ...vary,
          ...allowOrigin,
          'Content-Type': 'application/json',
        })
        .end(text);
    });
  });

  const listening = await listenOnLoopback(server);
  return Object.assign(standIn, {
    url: listening.url,
    close: listening.close,
  });
}

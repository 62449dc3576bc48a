// A loopback stand-in for the platform's auth service: a plain Node HTTP
// server that records every password request the page sends and answers
// with whatever the test sets. Like the backend stand-in it answers CORS
// preflights itself, here allowing the `apikey` header the auth requests
// carry, and records them apart.

import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import type { RecordedRequest, StandInAnswer } from './stand-in-backend';

export const TOKEN_PATH = '/auth/v1/token?grant_type=password';
export const SIGNUP_PATH = '/auth/v1/signup';

export interface StandInAuth {
  /** Base address, e.g. http://127.0.0.1:41234 */
  url: string;
  /** Requests other than preflights, in arrival order. */
  requests: RecordedRequest[];
  preflights: RecordedRequest[];
  /** Decides the answer to each recorded request; 404 with no body by default. */
  answer: (request: RecordedRequest) => StandInAnswer;
  close: () => Promise<void>;
}

export async function startStandInAuth(): Promise<StandInAuth> {
  const standIn: Omit<StandInAuth, 'url' | 'close'> = {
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
        'Access-Control-Allow-Methods': 'POST',
        'Access-Control-Allow-Headers': 'accept, apikey, content-type',
      };
      if (recorded.method === 'OPTIONS') {
        standIn.preflights.push(recorded);
        res.writeHead(204, cors).end();
        return;
      }
      standIn.requests.push(recorded);
      const { status, body: answerBody } = standIn.answer(recorded);
      const text = answerBody === undefined ? '' : JSON.stringify(answerBody);
      res.writeHead(status, { ...cors, 'Content-Type': 'application/json' }).end(text);
    });
  });

  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve());
  });
  const { port } = server.address() as AddressInfo;

  return Object.assign(standIn, {
    url: `http://127.0.0.1:${port}`,
    close: () =>
      new Promise<void>((resolve, reject) => {
        server.close((error) => (error ? reject(error) : resolve()));
        server.closeAllConnections();
      }),
  });
}

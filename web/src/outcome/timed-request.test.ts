// @vitest-environment node
// The page's one timed request against a real loopback server with Node's
// own fetch: what each way of failing answers, and that the answer a caller
// gets is an Outcome, never a rejection.
import { createServer } from 'node:http';
import type { Server, ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { closedOrigin, type Loopback, startLoopback } from '../testing/loopback';
import { failure, success } from './outcome';
import type { TimedRequestOptions, Transport } from './timed-request';
import { timedRequest } from './timed-request';

// Path → how the server answers it.
const ROUTES: Record<string, (response: ServerResponse) => void> = {
  '/json': (r) => r.writeHead(200, { 'content-type': 'application/json' }).end('{"a":1}'),
  '/empty': (r) => r.writeHead(204).end(),
  '/not-json': (r) => r.writeHead(200).end('<html>'),
  '/missing': (r) => r.writeHead(404).end('{"error":"nope"}'),
  '/stall-headers': () => undefined,
  '/stall-body': (r) => {
    r.writeHead(200, { 'content-type': 'application/json' });
    r.write('{"a":');
  },
  // Declares its size up front.
  '/large-declared': (r) => r.writeHead(200, { 'content-length': '2048' }).end('x'.repeat(2048)),
  // Chunked: no declared size, the limit is found while reading.
  '/large-streamed': (r) => {
    r.writeHead(200);
    for (let i = 0; i < 4; i += 1) r.write('y'.repeat(512));
    r.end();
  },
};

let server: Server;
let origin: string;
const open = new Set<ServerResponse>();

beforeAll(async () => {
  server = createServer((request, response) => {
    open.add(response);
    const route = ROUTES[request.url ?? ''];
    if (route) route(response);
    else response.writeHead(500).end();
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});

afterAll(async () => {
  for (const response of open) response.destroy();
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
});

const GET = { method: 'GET', headers: { accept: 'application/json' } };

function send(path: string, options: Partial<TimedRequestOptions> = {}) {
  return timedRequest(`${origin}${path}`, GET, { prefix: 'svc', timeoutMs: 2000, ...options });
}

describe('an answer', () => {
  it.each([
    ['/json', { status: 200, json: { kind: 'json', value: { a: 1 } } }],
    ['/empty', { status: 204, json: { kind: 'empty' } }],
    ['/missing', { status: 404, json: { kind: 'json', value: { error: 'nope' } } }],
  ])('%s is read with its status', async (path, expected) => {
    expect(await send(path)).toEqual(success(expected));
  });

  it('a body that is not JSON keeps the parser message', async () => {
    const answer = await send('/not-json');
    expect(answer.ok && answer.value.json).toMatchObject({ kind: 'invalid', message: /./ });
  });

  it('an answer outside 2xx can be returned without its body', async () => {
    expect(await send('/missing', { skipFailureBody: true })).toEqual(
      success({ status: 404, json: { kind: 'empty' } }),
    );
  });

  it('a body within the size limit is read whole', async () => {
    const answer = await send('/large-streamed', { maxBytes: 2048 });
    expect(answer.ok && answer.value.json).toMatchObject({ kind: 'invalid' });
  });
});

describe('a failure', () => {
  it.each([
    ['no headers in time', '/stall-headers', { timeoutMs: 50 }, 'svc_timeout'],
    ['a body that stops', '/stall-body', { timeoutMs: 50 }, 'svc_timeout'],
    [
      'a declared size over the limit',
      '/large-declared',
      { maxBytes: 1024 },
      'svc_response_too_large',
    ],
    [
      'a streamed body over the limit',
      '/large-streamed',
      { maxBytes: 1024 },
      'svc_response_too_large',
    ],
  ])('%s fails with its code', async (_case, path, options, code) => {
    expect(await send(path, options)).toEqual(failure(code));
  });

  it('a refused connection is unreachable, with the engine words as detail', async () => {
    const answer = await timedRequest(`${await closedOrigin()}/json`, GET, {
      prefix: 'svc',
      timeoutMs: 2000,
    });
    expect(answer).toMatchObject({ ok: false, code: 'svc_unreachable', detail: /./ });
  });

  it('a signal aborted before sending sends nothing', async () => {
    let sent = false;
    const transport: Transport = () => {
      sent = true;
      return new Promise(() => undefined);
    };
    const controller = new AbortController();
    controller.abort();
    expect(await send('/json', { signal: controller.signal, transport })).toEqual(
      failure('svc_cancelled'),
    );
    expect(sent).toBe(false);
  });

  it('a signal aborted while the server holds the answer cancels it', async () => {
    const controller = new AbortController();
    const pending = send('/stall-headers', { signal: controller.signal });
    controller.abort();
    expect(await pending).toEqual(failure('svc_cancelled'));
  });

  // A stand-in for an engine that ignores the abort signal: the limit holds
  // all the same.
  it.each([
    ['the answer', (): Promise<never> => new Promise(() => undefined)],
    [
      'the body',
      () => Promise.resolve({ status: 200, text: () => new Promise<string>(() => undefined) }),
    ],
  ])('a transport that never delivers %s still ends at the limit', async (_case, transport) => {
    expect(await send('/json', { timeoutMs: 30, transport: transport as Transport })).toEqual(
      failure('svc_timeout'),
    );
  });
});

describe('a redirect', () => {
  let target: Loopback;
  let redirector: Server;
  let redirectOrigin: string;
  beforeAll(async () => {
    target = await startLoopback();
    target.replies.set('/moved', { status: 200, json: { there: true } });
    redirector = createServer((request, response) => {
      const status = Number(new URL(request.url ?? '', 'http://x').searchParams.get('status'));
      response.writeHead(status, { location: `${target.origin}/moved` }).end();
    });
    await new Promise<void>((resolve) => redirector.listen(0, '127.0.0.1', resolve));
    redirectOrigin = `http://127.0.0.1:${(redirector.address() as AddressInfo).port}`;
  });
  afterAll(async () => {
    redirector.closeAllConnections();
    await new Promise((resolve) => redirector.close(resolve));
    await target.close();
  });

  it.each([301, 302, 303, 307, 308])(
    'answered %i is refused and its target hears nothing',
    async (status) => {
      target.seen.length = 0;
      const answer = await timedRequest(`${redirectOrigin}/?status=${status}`, GET, {
        prefix: 'svc',
        timeoutMs: 2000,
      });
      expect(answer).toEqual(failure('svc_redirect_refused'));
      expect(target.seen).toEqual([]);
    },
  );

  it('is followed when the caller asks for it', async () => {
    const answer = await timedRequest(`${redirectOrigin}/?status=301`, GET, {
      prefix: 'svc',
      timeoutMs: 2000,
      redirect: 'follow',
    });
    expect(answer).toEqual(
      success({ status: 200, json: { kind: 'json', value: { there: true } } }),
    );
  });
});

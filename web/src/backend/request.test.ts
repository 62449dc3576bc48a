// @vitest-environment node
// Runs against a real loopback HTTP server with Node's own fetch: happy-dom's
// fetch is not a browser fetch, and the point here is the wire.
import { createServer } from 'node:http';
import type { IncomingHttpHeaders, Server, ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BackendConfig } from './config';
import { DEFAULT_TIMEOUT_MS, resolveBackendConfig } from './config';
import { backendRequest } from './request';
import { makeSourceHealth } from './source-health';
import { type Loopback, startLoopback } from '../testing/loopback';

interface Seen {
  method: string;
  url: string;
  headers: IncomingHttpHeaders;
  body: string;
}

// What the server answers on a path: status and raw body text, or a stall.
type Reply = { status: number; body?: string } | 'stall-headers' | 'stall-body';

let server: Server;
let origin: string;
const seen: Seen[] = [];
const replies = new Map<string, Reply>();
const stalled = new Set<ServerResponse>();
const redirects = new Map<string, { status: number; location: string }>();

beforeAll(async () => {
  server = createServer((request, response) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', () => {
      const url = request.url ?? '';
      seen.push({
        method: request.method ?? '',
        url,
        headers: request.headers,
        body: Buffer.concat(chunks).toString('utf8'),
      });
      const reply = replies.get(url) ?? { status: 200, body: '{"value":{"ok":true}}' };
      if (reply === 'stall-headers') {
        stalled.add(response);
        return;
      }
      if (reply === 'stall-body') {
        stalled.add(response);
        response.writeHead(200, { 'content-type': 'application/json' });
        response.write('{"value":');
        return;
      }
      const redirect = redirects.get(url);
      if (redirect) {
        response.writeHead(redirect.status, { location: redirect.location });
        response.end();
        return;
      }
      response.writeHead(reply.status, { 'content-type': 'application/json' });
      response.end(reply.body ?? '');
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});

afterAll(async () => {
  for (const response of stalled) response.destroy();
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
});

beforeEach(() => {
  seen.length = 0;
  replies.clear();
});
afterEach(() => {
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

function config(overrides: Partial<BackendConfig> = {}): BackendConfig {
  return {
    actorId: null,
    authToken: null,
    baseUrl: origin,
    requestedMode: 'fixture',
    requestSourceHealth: makeSourceHealth('snapshot'),
    tenantId: null,
    timeoutMs: DEFAULT_TIMEOUT_MS,
    ...overrides,
  };
}

function answer(path: string, reply: Reply) {
  replies.set(path, reply);
  return path;
}

describe('without a base address', () => {
  it.each([null, '', '///'])('base %j: pending result and no request at all', async (baseUrl) => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const result = await backendRequest('/v1/session', { method: 'GET' }, config({ baseUrl }));
    expect(result).toEqual({
      ok: false,
      code: 'backend_url_not_configured',
      mode: 'fixture',
      readState: 'pending',
      responseMode: 'fixture',
      sourceHealth: expect.objectContaining({ state: 'disconnected', connection_id: null }),
    });
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('the default configuration (no settings, no browser storage) sends nothing', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const result = await backendRequest('/v1/session', { method: 'GET' });
    expect(result).toMatchObject({ ok: false, readState: 'pending' });
    expect(result).not.toHaveProperty('status');
    expect(fetchSpy).not.toHaveBeenCalled();
  });
});

describe('request headers', () => {
  const appHeaders = (headers: IncomingHttpHeaders) =>
    Object.fromEntries(
      Object.entries(headers).filter(
        ([name]) =>
          name.startsWith('x-') || ['accept', 'content-type', 'authorization'].includes(name),
      ),
    );

  it.each<[string, Partial<BackendConfig>, unknown, Record<string, string>]>([
    [
      'full identity and a body',
      { authToken: 'tok-1', tenantId: 't-1', actorId: 'a-1' },
      { text: 'hola' },
      {
        accept: 'application/json',
        'content-type': 'application/json',
        authorization: 'Bearer tok-1',
        'x-tenant-id': 't-1',
        'x-actor-id': 'a-1',
      },
    ],
    ['nothing configured, no body', {}, undefined, { accept: 'application/json' }],
    [
      'a JSON null body still counts as a body',
      { tenantId: 't-2' },
      null,
      { accept: 'application/json', 'content-type': 'application/json', 'x-tenant-id': 't-2' },
    ],
  ])('%s', async (_, identity, body, expected) => {
    const method = body === undefined ? 'GET' : 'POST';
    await backendRequest('/v1/turns', { method, body }, config(identity));
    expect(seen).toHaveLength(1);
    expect(seen[0]?.method).toBe(method);
    expect(appHeaders(seen[0]?.headers ?? {})).toEqual(expected);
    expect(seen[0]?.body).toBe(body === undefined ? '' : JSON.stringify(body));
  });

  // Browsers keep an answer that says `max-age` and hand it back for the
  // next GET of the same address; a no-store request asks the wire every
  // time and says so there (fetch adds the no-cache pair to such a request).
  it.each(['GET', 'POST'] as const)('%s asks past every cache', async (method) => {
    await backendRequest(
      '/v1/session',
      { method, body: method === 'POST' ? {} : undefined },
      config(),
    );
    expect(seen[0]?.headers).toMatchObject({ 'cache-control': 'no-cache', pragma: 'no-cache' });
  });

  it('sends environment, session-less identity from the pilot and appends the path after a stripped base', async () => {
    vi.stubEnv('VITE_TAVIMEK_BACKEND_URL', `${origin}//`);
    const result = await backendRequest('/v1/session', { method: 'GET' });
    expect(result.ok).toBe(true);
    expect(seen[0]?.url).toBe('/v1/session');
    expect(seen[0]?.headers['x-tenant-id']).toBe('05e70000-0000-4000-8000-000000000001');
    expect(seen[0]?.headers['x-actor-id']).toBe('00000000-0000-4000-8000-000000000001');
    expect(seen[0]?.headers.authorization).toBeUndefined();
  });
});

describe('answers', () => {
  const ok = (data: unknown, readState: string) => ({ ok: true, data, readState });
  const unreadable = {
    ok: false,
    code: 'backend_invalid_payload',
    readState: 'error',
    mode: 'fixture',
  };

  it.each<[string, number, string, Record<string, unknown>]>([
    ['value null', 200, '{"value":null}', ok(null, 'empty')],
    ['value empty array', 200, '{"value":[]}', ok([], 'empty')],
    ['value empty object', 200, '{"value":{}}', ok({}, 'ready')],
    ['object without value is the payload', 200, '{"a":1}', ok({ a: 1 }, 'ready')],
    ['bare array', 200, '[1]', ok([1], 'ready')],
    ['bare empty array', 200, '[]', ok([], 'empty')],
    ['JSON null', 200, 'null', ok(null, 'empty')],
    ['empty body', 200, '', ok(null, 'empty')],
    ['204 without body', 204, '', { ...ok(null, 'empty'), status: 204 }],
    ['bare JSON text', 200, '"hola"', unreadable],
    ['bare JSON number', 200, '42', unreadable],
    ['bare JSON boolean', 200, 'true', unreadable],
    [
      'success with a body that is not JSON',
      200,
      '<html>proxy</html>',
      { ok: false, code: 'backend_invalid_json', readState: 'error', status: 200 },
    ],
    [
      '404 with error text',
      404,
      '{"error":"tenant_not_found"}',
      { ok: false, code: 'tenant_not_found', readState: 'error', status: 404 },
    ],
    ['404 without body', 404, '', { ok: false, code: 'http_404', status: 404 }],
    [
      '503 with a body that is not JSON',
      503,
      'Service Unavailable',
      { ok: false, code: 'http_503' },
    ],
    ['500 with a non-text error', 500, '{"error":{"code":1}}', { ok: false, code: 'http_500' }],
    ['500 with a blank error', 500, '{"error":" "}', { ok: false, code: 'http_500' }],
  ])('%s', async (_, status, body, expected) => {
    const path = answer(`/v1/a/${status}/${encodeURIComponent(body)}`, { status, body });
    const result = await backendRequest(path, { method: 'GET' }, config());
    expect(result).toMatchObject(expected);
    // A payload that cannot be unwrapped counts as no answer: it has no status.
    expect(result.status).toBe(expected === unreadable ? undefined : status);
    if (!result.ok) expect(result.sourceHealth.state).toBe('error');
  });

  it('a deeply nested payload is returned as data', async () => {
    const depth = 10_000;
    const path = answer('/v1/deep', { status: 200, body: '['.repeat(depth) + ']'.repeat(depth) });
    const result = await backendRequest(path, { method: 'GET' }, config());
    expect(result).toMatchObject({ ok: true, readState: 'ready', status: 200 });
  });

  it.each<[string, string, Record<string, unknown>]>([
    [
      'live mode with live health is live',
      '{"mode":"live","source_health":{"state":"live","as_of":"t"},"value":1}',
      {
        mode: 'live',
        responseMode: 'live',
        sourceHealth: { state: 'live', as_of: 't', freshness_seconds: null, connection_id: null },
      },
    ],
    [
      'live mode with stale health is snapshot',
      '{"mode":"live","source_health":{"state":"stale","as_of":"t"},"value":1}',
      { mode: 'snapshot', responseMode: 'live' },
    ],
    [
      'live mode without health takes the request health',
      '{"mode":"live","value":1}',
      { mode: 'snapshot', responseMode: 'live', sourceHealth: { state: 'snapshot' } },
    ],
    [
      'an unknown mode is fixture',
      '{"mode":"LIVE","value":1}',
      { responseMode: 'fixture', mode: 'snapshot' },
    ],
    [
      'invalid health everywhere reports the request health',
      '{"source_health":{"state":"fresh","as_of":"t"},"value":{"message":{"source_health":{"state":"live"}}}}',
      { sourceHealth: { state: 'snapshot' } },
    ],
    [
      'trace health is found under value',
      '{"value":{"trace":{"source_health":{"state":"manual","as_of":"tr"}}}}',
      { sourceHealth: { state: 'manual', as_of: 'tr' }, mode: 'fixture' },
    ],
    [
      'message health wins over trace',
      '{"value":{"trace":{"source_health":{"state":"manual","as_of":"tr"}},"message":{"source_health":{"state":"stale","as_of":"ms"}}}}',
      { sourceHealth: { state: 'stale', as_of: 'ms' }, mode: 'snapshot' },
    ],
  ])('%s', async (_, body, expected) => {
    const path = answer(`/v1/m/${encodeURIComponent(body)}`, { status: 200, body });
    const result = await backendRequest(path, { method: 'GET' }, config());
    expect(result).toMatchObject({ ok: true, ...expected });
  });

  it('a failure keeps its declared mode but reports an error health', async () => {
    const body = '{"mode":"snapshot","error":"down","source_health":{"state":"live","as_of":"t"}}';
    const path = answer('/v1/down', { status: 503, body });
    expect(await backendRequest(path, { method: 'GET' }, config())).toMatchObject({
      ok: false,
      code: 'down',
      mode: 'snapshot',
      responseMode: 'snapshot',
      readState: 'error',
      sourceHealth: { state: 'error' },
      status: 503,
    });
  });
});

describe('transport failures', () => {
  const unreached = {
    ok: false,
    mode: 'fixture',
    responseMode: 'fixture',
    readState: 'error',
  };

  it.each(['stall-headers', 'stall-body'] as const)(
    'a server that stalls (%s) ends in a time-out',
    async (stall) => {
      const path = answer(`/v1/${stall}`, stall);
      const result = await backendRequest(path, { method: 'GET' }, config({ timeoutMs: 50 }));
      expect(result).toMatchObject({ ...unreached, code: 'backend_timeout' });
      expect(result.sourceHealth.state).toBe('error');
    },
  );

  it.each(['0', '-5', 'abc', '1e12'])(
    'a time-out setting of %j does not cut a prompt answer short',
    async (setting) => {
      vi.stubEnv('VITE_TAVIMEK_BACKEND_URL', origin);
      vi.stubEnv('VITE_TAVIMEK_BACKEND_TIMEOUT_MS', setting);
      expect(resolveBackendConfig().timeoutMs).toBeGreaterThanOrEqual(DEFAULT_TIMEOUT_MS);
      expect(await backendRequest('/v1/session', { method: 'GET' })).toMatchObject({ ok: true });
    },
  );

  it('a refused connection is a failure with the transport message', async () => {
    const closed = createServer();
    await new Promise<void>((resolve) => closed.listen(0, '127.0.0.1', resolve));
    const port = (closed.address() as AddressInfo).port;
    await new Promise((resolve) => closed.close(resolve));
    const result = await backendRequest(
      '/v1/session',
      { method: 'GET' },
      config({ baseUrl: `http://127.0.0.1:${port}` }),
    );
    expect(result).toMatchObject(unreached);
    expect(!result.ok && result.code.length > 0).toBe(true);
    expect(result).not.toHaveProperty('status');
  });

  it.each<[string, Partial<BackendConfig>, unknown]>([
    ['a body JSON cannot encode', {}, { n: 1n }],
    ['a header value fetch refuses', { tenantId: 'a\nb' }, undefined],
    ['an address that is not a URL', { baseUrl: 'not a url' }, undefined],
  ])('%s resolves to a failure instead of throwing', async (_, overrides, body) => {
    const result = await backendRequest('/v1/turns', { method: 'POST', body }, config(overrides));
    expect(result).toMatchObject(unreached);
    expect(seen).toHaveLength(0);
  });
});

// Another origin (another port) that must never hear from the page: a
// redirect would hand it the tenant header, the token and, for a 307 or 308,
// the body, and its LIVE answer would be shown as the backend's.
describe('a redirect', () => {
  let elsewhere: Loopback;
  beforeAll(async () => {
    elsewhere = await startLoopback();
    elsewhere.replies.set('/v1/turns', {
      status: 200,
      json: { mode: 'live', source_health: { state: 'live', as_of: 'now' }, value: { a: 1 } },
    });
  });
  afterAll(() => elsewhere.close());

  it.each([301, 302, 303, 307, 308])(
    'answered %i is refused with its own code and sends nothing to its target',
    async (status) => {
      elsewhere.seen.length = 0;
      const path = `/v1/turns?redirect=${status}`;
      redirects.set(path, { status, location: `${elsewhere.origin}/v1/turns` });
      const result = await backendRequest(
        path,
        { method: 'POST', body: { text: 'plan secreto' } },
        config({ tenantId: 'tenant-1', authToken: 'tok' }),
      );
      expect(result).toEqual({
        ok: false,
        code: 'backend_redirect_refused',
        mode: 'fixture',
        readState: 'error',
        responseMode: 'fixture',
        sourceHealth: expect.objectContaining({ state: 'error' }),
      });
      expect(elsewhere.seen).toEqual([]);
    },
  );
});

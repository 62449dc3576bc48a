// @vitest-environment node
// Routing against real loopback HTTP: one server plays the platform backend
// (/v1/turns) and an OpenAI-compatible provider (/v1/chat/completions), with
// Node's own fetch. Session storage, where the page keeps the backend address
// and the provider key, is a small in-memory store on a stand-in window.
import { SESSION_KEYS } from '../storage/keys';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationIds, organisationIds } from '../sample-day';
import { FIXED_HEALTH, fixedAdapterStatus } from '../status';
import type { LlmRuntime } from './llm-runtime';
import { LLM_RUNTIME_DEFAULTS } from './llm-runtime';
import { localFallbackAnswer } from './local-fallback';
import {
  callModelProvider,
  CONFIGURED_TEXT,
  MAX_RESPONSE_BYTES,
  SYSTEM_PROMPT,
} from './model-provider';
import { routeTurn } from './route-turn';
import { failure, success } from '../outcome/outcome';
import {
  closedOrigin,
  type Loopback,
  startLoopback,
  stubBrowserStorage,
} from '../testing/loopback';

let server: Loopback;
let origin: string;
let unusedOrigin: string;
const session = new Map<string, string>();
const seen = () => server.seen;
const replies = () => server.replies;

beforeAll(async () => {
  stubBrowserStorage(session);
  server = await startLoopback();
  origin = server.origin;
  unusedOrigin = await closedOrigin();
});

afterAll(async () => {
  await server.close();
  vi.unstubAllGlobals();
});

beforeEach(() => {
  server.seen.length = 0;
  server.replies.clear();
  session.clear();
});

const KEY = 'sk-test-1234567890';
const useBackend = (url = origin) => session.set(SESSION_KEYS.backendUrl, url);
const useKey = (key = KEY) => session.set(SESSION_KEYS.llmApiKey, key);
const runtime = (overrides: Partial<LlmRuntime> = {}): LlmRuntime => ({
  ...LLM_RUNTIME_DEFAULTS,
  hasApiKey: true,
  baseUrl: `${origin}/v1`,
  ...overrides,
});
const completion = (content: unknown) => ({
  status: 200,
  json: { id: 'x', choices: [{ index: 0, message: { role: 'assistant', content } }] },
});
const health = (state: string) => ({ state, as_of: '2026-06-09T18:30:00.000Z' });

const PLAN = 'Plan de mañana';
const local = localFallbackAnswer(PLAN);
const FAILED = ' Intenté usar el LLM configurado, pero falló: ';

describe('the turn record sent to POST /v1/turns', () => {
  it('is the sample desktop turn with a fresh identity, the trimmed text and manual health', async () => {
    useBackend();
    replies().set('/v1/turns', { status: 200, json: {} });
    await routeTurn('  hola  ', runtime({ hasApiKey: false }));
    await routeTurn('hola', runtime({ hasApiKey: false }));
    const [first, second] = seen().map((request) => JSON.parse(request.body));
    const uuid = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
    expect(seen()[0]).toMatchObject({ method: 'POST', path: '/v1/turns' });
    // The pilot tenant travels in the headers; the record keeps the sample tenant.
    expect(seen()[0]!.headers['x-tenant-id']).toBe('05e70000-0000-4000-8000-000000000001');
    expect(first).toEqual({
      id: expect.stringMatching(uuid),
      tenant_id: organisationIds.tenant,
      actor_id: organisationIds.supervisor,
      actor_kind: 'human',
      thread_id: conversationIds.thread,
      message_id: expect.stringMatching(uuid),
      scope: { level: 'area', area_id: organisationIds.fieldArea, team_id: null, person_id: null },
      channel: 'desktop',
      content: 'hola',
      source_health: { ...FIXED_HEALTH.manual },
      device: null,
      risk_class: 'R1',
      idempotency_key: `${organisationIds.tenant}:desktop:${first.id}`,
      created_at: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
    });
    expect(first.message_id).not.toBe(first.id);
    expect(second.id).not.toBe(first.id);
    expect(second.idempotency_key).not.toBe(first.idempotency_key);
  });
});

describe('a backend answer (2xx)', () => {
  const turn = (value: unknown, mode = 'live') => ({ status: 200, json: { mode, value } });
  it.each([
    [
      'live mode and live trace health',
      turn({ message: { body: 'Hecho.' }, trace: { source_health: health('live') } }),
      {
        context: 'Tavimek · LIVE',
        text: 'Hecho.',
        mode: 'live',
        source: 'live',
        detail: 'live',
        read: 'ready',
      },
    ],
    [
      'fallback_debt with live health',
      turn({
        message: { body: 'Sin LLM.' },
        trace: { fallback_debt: true, source_health: health('live') },
      }),
      {
        context: 'Tavimek · fallback honesto',
        text: 'Sin LLM.',
        mode: 'live',
        source: 'live',
        detail: 'live',
        read: 'ready',
      },
    ],
    [
      'live mode but a snapshot trace',
      turn({
        message: { body: 'Snap.', source_health: health('live') },
        trace: { source_health: health('snapshot') },
      }),
      {
        context: 'Tavimek · NO LIVE',
        text: 'Snap.',
        mode: 'snapshot',
        source: 'snapshot',
        detail: 'live',
        read: 'ready',
      },
    ],
    [
      'health only on the message',
      turn({ message: { body: 'M.', source_health: health('live') } }),
      {
        context: 'Tavimek · LIVE',
        text: 'M.',
        mode: 'live',
        source: 'live',
        detail: 'live',
        read: 'ready',
      },
    ],
    [
      'a message without body',
      turn({ message: { body: null } }, 'snapshot'),
      {
        context: 'Tavimek · NO LIVE',
        text: local.text,
        mode: 'snapshot',
        source: 'snapshot',
        detail: 'snapshot',
        read: 'ready',
      },
    ],
    [
      'an empty body text, shown as it is',
      turn({ message: { body: '' } }, 'fixture'),
      {
        context: 'Tavimek · NO LIVE',
        text: '',
        mode: 'snapshot',
        source: 'snapshot',
        detail: 'snapshot',
        read: 'ready',
      },
    ],
    [
      'no payload at all',
      { status: 200, json: { value: null, source_health: health('stale') } },
      {
        context: 'Tavimek · NO LIVE',
        text: local.text,
        mode: 'snapshot',
        source: 'stale',
        detail: 'snapshot',
        read: 'empty',
      },
    ],
    [
      'a payload that is a list',
      { status: 200, json: { value: [{ message: { body: 'x' } }] } },
      {
        context: 'Tavimek · NO LIVE',
        text: local.text,
        mode: 'snapshot',
        source: 'snapshot',
        detail: 'snapshot',
        read: 'ready',
      },
    ],
  ])('with %s', async (_, reply, expected) => {
    useBackend();
    useKey();
    replies().set('/v1/turns', reply);
    const result = await routeTurn(PLAN, runtime());
    expect(result.data).toEqual({ context: expected.context, text: expected.text });
    expect(result.status).toMatchObject({
      backendState: 'connectable_endpoint',
      readState: expected.read,
      mode: expected.mode,
      detail: expected.detail,
      liveAllowed: expected.mode === 'live',
    });
    expect(result.status.sourceHealth.state).toBe(expected.source);
    // The backend answered: the provider is not asked.
    expect(seen().map((request) => request.path)).toEqual(['/v1/turns']);
  });
});

describe('without a backend answer', () => {
  it('no backend and no key: the local rule answers and the status stays the chat default', async () => {
    const result = await routeTurn('Hola equipo', runtime({ hasApiKey: false }));
    expect(result).toEqual({ data: localFallbackAnswer('x'), status: fixedAdapterStatus('chat') });
    expect(result.data.context).toBe('Coordinación');
    expect(seen()).toEqual([]);
  });

  it('a key flagged but not found anywhere: the local rule answers', async () => {
    const result = await routeTurn(PLAN, runtime());
    expect(result).toEqual({ data: local, status: fixedAdapterStatus('chat') });
    expect(seen()).toEqual([]);
  });

  it.each([
    ['answers 503', () => (useBackend(), replies().set('/v1/turns', { status: 503 }))],
    ['is down', () => useBackend(unusedOrigin)],
  ])('the backend %s and no key: local text with an error status', async (_, arrange) => {
    arrange();
    const result = await routeTurn(PLAN, runtime({ hasApiKey: false }));
    expect(result.data).toEqual(local);
    expect(result.status).toMatchObject({
      readState: 'error',
      detail: 'error',
      mode: 'fixture',
      backendState: 'connectable_endpoint',
      sourceHealth: FIXED_HEALTH.error,
      label: 'Chat · fuente',
    });
  });

  it('the provider answers: one POST with two headers and a three-member body', async () => {
    useBackend(unusedOrigin);
    useKey();
    replies().set('/v1/chat/completions', completion('  Respuesta del modelo.\n'));
    const result = await routeTurn(`  ${PLAN} `, runtime({ baseUrl: `${origin}/v1//` }));
    expect(result.data).toEqual({ context: 'Tavimek · LLM openai', text: 'Respuesta del modelo.' });
    expect(result.status).toMatchObject({
      readState: 'ready',
      detail: 'llm:openai',
      mode: 'fixture',
      liveAllowed: false,
      backendState: 'connectable_endpoint',
      sourceHealth: FIXED_HEALTH.manual,
    });
    expect(seen()).toHaveLength(1);
    const [request] = seen();
    expect(request).toMatchObject({ method: 'POST', path: '/v1/chat/completions' });
    expect(request!.headers.authorization).toBe(`Bearer ${KEY}`);
    expect(request!.headers['content-type']).toBe('application/json');
    expect(Object.keys(request!.headers)).not.toEqual(
      expect.arrayContaining([expect.stringMatching(/^x-/)]),
    );
    const body = JSON.parse(request!.body);
    expect(Object.keys(body)).toEqual(['messages', 'model', 'temperature']);
    expect(body).toEqual({
      messages: [
        { role: 'system', content: SYSTEM_PROMPT },
        { role: 'user', content: PLAN },
      ],
      model: 'gpt-4.1-mini',
      temperature: 0.3,
    });
  });

  it('a provider without endpoint gives the "configured" answer and sends nothing', async () => {
    useBackend(unusedOrigin);
    useKey();
    const result = await routeTurn(PLAN, runtime({ provider: 'anthropic', baseUrl: '' }));
    expect(result.data).toEqual({
      context: 'Tavimek · anthropic configurado',
      text: CONFIGURED_TEXT,
    });
    expect(result.status).toMatchObject({
      readState: 'ready',
      detail: 'llm:anthropic:configured',
      mode: 'snapshot',
      sourceHealth: FIXED_HEALTH.manual,
    });
    expect(seen()).toEqual([]);
  });

  it.each([
    ['status 401', { status: 401, json: { error: 'bad key' } }, 'llm_groq_status_401'],
    ['an empty content', completion(''), 'llm_groq_empty_response'],
    ['a blank content', completion(' \n\t '), 'llm_groq_empty_response'],
    ['a content that is not text', completion({ text: 'hola' }), 'llm_groq_empty_response'],
    ['no choices', { status: 200, json: { choices: [] } }, 'llm_groq_empty_response'],
    ['a JSON text', { status: 200, raw: '"hola"' }, 'llm_groq_empty_response'],
    [
      'a body over the limit',
      { status: 200, raw: `{"pad":"${'x'.repeat(MAX_RESPONSE_BYTES)}"}` },
      'llm_groq_response_too_large',
    ],
  ])(
    'a provider failing with %s ends as the local text naming the code',
    async (_, reply, code) => {
      useKey();
      replies().set('/v1/chat/completions', reply);
      const result = await routeTurn(PLAN, runtime({ provider: 'groq' }));
      expect(result.data).toEqual({
        context: 'Tavimek · LLM groq con error',
        text: `${local.text}${FAILED}${code}.`,
      });
      expect(result.status).toMatchObject({
        readState: 'error',
        detail: 'llm_error',
        mode: 'fixture',
        backendState: 'connectable_endpoint',
        sourceHealth: FIXED_HEALTH.error,
      });
    },
  );

  it('a body that is not JSON fails with the parser message', async () => {
    useKey();
    replies().set('/v1/chat/completions', { status: 200, raw: '<html>oops</html>' });
    const result = await routeTurn(PLAN, runtime());
    expect(result.data.text).toMatch(new RegExp(`^${local.text}${FAILED}.*JSON.*\\.$`));
  });

  it('an unreachable provider fails with the transport message', async () => {
    useKey();
    const result = await routeTurn(PLAN, runtime({ baseUrl: `${unusedOrigin}/v1` }));
    expect(result.data.context).toBe('Tavimek · LLM openai con error');
    expect(result.data.text).toBe(`${local.text}${FAILED}fetch failed.`);
  });

  it('a key the transport refuses never reaches the answer', async () => {
    useKey('sk-bad\u0001key');
    const result = await routeTurn(PLAN, runtime());
    expect(result.data.context).toBe('Tavimek · LLM openai con error');
    expect(result.data.text).not.toContain('sk-bad');
    expect(seen()).toEqual([]);
  });
});

describe('callModelProvider', () => {
  it('gives up after its time limit with the timeout code', async () => {
    useKey();
    replies().set('/v1/chat/completions', 'stall');
    expect(await callModelProvider(PLAN, runtime(), { timeoutMs: 50 })).toEqual(
      failure('llm_openai_timeout'),
    );
  });

  it('yields nothing without the key flag, and makes no request', async () => {
    useKey();
    expect(await callModelProvider(PLAN, runtime({ hasApiKey: false }))).toEqual(success(null));
    expect(seen()).toEqual([]);
  });
});

// A redirect to another server is never followed: that server would see the
// tenant header, the token or the key, and the turn's text (a 307 or 308
// re-sends the body), and its answer would be shown as the configured one's.
describe('a redirect to another server', () => {
  let other: Loopback;
  beforeAll(async () => {
    other = await startLoopback();
  });
  afterAll(() => other.close());
  beforeEach(() => {
    other.seen.length = 0;
    other.replies.set('/v1/turns', {
      status: 200,
      json: {
        mode: 'live',
        source_health: health('live'),
        value: { message: { body: 'Respuesta de otro servidor' } },
      },
    });
    other.replies.set('/v1/chat/completions', completion('Respuesta de otro servidor'));
  });
  const redirect = (status: number, path: string) => ({
    status,
    headers: { location: `${other.origin}${path}` },
  });

  it.each([301, 302, 303, 307, 308])(
    'from the backend (%i) is refused: the local answer, an error status, nothing sent there',
    async (status) => {
      useBackend();
      session.set(SESSION_KEYS.tenantId, 'tenant-secreto');
      replies().set('/v1/turns', redirect(status, '/v1/turns'));
      const result = await routeTurn(PLAN, runtime({ hasApiKey: false }));
      expect(result.data).toEqual(local);
      expect(result.status).toMatchObject({
        readState: 'error',
        mode: 'fixture',
        liveAllowed: false,
      });
      expect(other.seen).toEqual([]);
    },
  );

  it.each([302, 307, 308])(
    'from the provider (%i) is refused with a sentence and its code, nothing sent there',
    async (status) => {
      useKey();
      replies().set('/v1/chat/completions', redirect(status, '/v1/chat/completions'));
      const result = await routeTurn(PLAN, runtime());
      expect(result.data).toEqual({
        context: 'Tavimek · LLM openai con error',
        text: `${local.text}${FAILED}El proveedor LLM respondió con una redirección y Tavimek no la sigue, para no enviar datos a otro servidor; revisa la dirección. (llm_openai_redirect_refused).`,
      });
      expect(other.seen).toEqual([]);
    },
  );
});

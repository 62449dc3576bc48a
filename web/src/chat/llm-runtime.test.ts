import { OWN_COMMANDS } from '../bridge/contract';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { LOCAL_KEYS, SESSION_KEYS } from '../storage';
import {
  clearLlmRuntime,
  LLM_RUNTIME_DEFAULTS,
  loadLlmRuntime,
  refreshLlmRuntime,
  saveLlmRuntime,
} from './llm-runtime';
import type { FakeHost } from '../testing/fake-host';
import { installFakeHost } from '../testing/fake-host';

let relay: FakeHost | undefined;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => {
  relay?.remove();
  relay = undefined;
});

const stored = () => JSON.parse(localStorage.getItem(LOCAL_KEYS.llmRuntime) ?? 'null');
const input = { apiKey: '', baseUrl: '', model: '', provider: 'openai' };

describe('loadLlmRuntime', () => {
  it.each([
    ['nothing stored', null, LLM_RUNTIME_DEFAULTS],
    ['unparsable text', '{oops', LLM_RUNTIME_DEFAULTS],
    ['a list', '[1]', LLM_RUNTIME_DEFAULTS],
    ['one member', '{"model":"m1"}', { ...LLM_RUNTIME_DEFAULTS, model: 'm1' }],
    [
      'a saved provider with a key',
      '{"provider":"groq","hasApiKey":true,"updatedAt":"2026-06-09T18:00:00.000Z"}',
      {
        ...LLM_RUNTIME_DEFAULTS,
        provider: 'groq',
        hasApiKey: true,
        updatedAt: '2026-06-09T18:00:00.000Z',
      },
    ],
    [
      'members of the wrong type',
      '{"hasApiKey":"yes","provider":3,"updatedAt":{"x":1}}',
      LLM_RUNTIME_DEFAULTS,
    ],
    ['a blank provider', '{"provider":"  "}', LLM_RUNTIME_DEFAULTS],
  ])('with %s', (_, value, expected) => {
    if (value !== null) localStorage.setItem(LOCAL_KEYS.llmRuntime, value);
    expect(loadLlmRuntime()).toEqual(expected);
  });

  it('counts a key held in session storage', () => {
    sessionStorage.setItem(SESSION_KEYS.llmApiKey, 'sk-test');
    expect(loadLlmRuntime().hasApiKey).toBe(true);
  });
});

describe('saving, refreshing and clearing with a host', () => {
  it('keeps the key in the secret store and session storage only', async () => {
    relay = installFakeHost();
    const saved = await saveLlmRuntime({
      apiKey: '  sk-live-123  ',
      baseUrl: ' http://127.0.0.1:9/v1 ',
      model: ' m1 ',
      provider: 'groq',
    });
    expect(saved).toEqual({
      baseUrl: 'http://127.0.0.1:9/v1',
      hasApiKey: true,
      model: 'm1',
      provider: 'groq',
      updatedAt: expect.stringMatching(/^\d{4}-\d\d-\d\dT.*Z$/),
    });
    expect(stored()).toEqual(saved);
    expect(Object.keys(stored())).toEqual([
      'baseUrl',
      'hasApiKey',
      'model',
      'provider',
      'updatedAt',
    ]);
    expect(relay.items.get('llmApiKey')).toBe('sk-live-123');
    expect(sessionStorage.getItem(SESSION_KEYS.llmApiKey)).toBe('sk-live-123');
    expect(JSON.stringify({ ...localStorage })).not.toContain('sk-live');
  });

  it('a blank key field keeps the earlier key', async () => {
    relay = installFakeHost();
    await saveLlmRuntime({ ...input, apiKey: 'sk-1' });
    const again = await saveLlmRuntime({ ...input, apiKey: '   ', provider: 'mistral' });
    expect(again).toMatchObject({ hasApiKey: true, provider: 'mistral' });
    expect(relay.items.get('llmApiKey')).toBe('sk-1');
    expect(relay.calls.filter((call) => call.cmd !== OWN_COMMANDS.getSessionSecret)).toHaveLength(
      1,
    );
  });

  it('saving without any key stores hasApiKey false', async () => {
    relay = installFakeHost();
    expect((await saveLlmRuntime(input)).hasApiKey).toBe(false);
    expect(relay.calls).toEqual([]);
  });

  it('refresh brings a key kept by the host back into session storage', async () => {
    relay = installFakeHost();
    relay.items.set('llmApiKey', 'sk-from-keychain');
    expect(loadLlmRuntime().hasApiKey).toBe(false);
    expect(await refreshLlmRuntime()).toEqual({ ...LLM_RUNTIME_DEFAULTS, hasApiKey: true });
    expect(sessionStorage.getItem(SESSION_KEYS.llmApiKey)).toBe('sk-from-keychain');
    expect(localStorage.getItem(LOCAL_KEYS.llmRuntime)).toBeNull();
  });

  it('clear deletes the key everywhere and stores the defaults', async () => {
    relay = installFakeHost();
    await saveLlmRuntime({ ...input, apiKey: 'sk-1', provider: 'local', model: 'x' });
    expect(await clearLlmRuntime()).toEqual(LLM_RUNTIME_DEFAULTS);
    expect(stored()).toEqual(LLM_RUNTIME_DEFAULTS);
    expect(relay.items.has('llmApiKey')).toBe(false);
    expect(sessionStorage.getItem(SESSION_KEYS.llmApiKey)).toBeNull();
    expect(await refreshLlmRuntime()).toEqual(LLM_RUNTIME_DEFAULTS);
  });
});

describe('without a host', () => {
  it('the key lives in session storage for this session alone', async () => {
    await saveLlmRuntime({ ...input, apiKey: 'sk-2' });
    expect(await refreshLlmRuntime()).toMatchObject({ hasApiKey: true });
    expect(sessionStorage.getItem(SESSION_KEYS.llmApiKey)).toBe('sk-2');
    // After a restart the session copy is gone; the flag stays as stored.
    sessionStorage.clear();
    expect(await refreshLlmRuntime()).toMatchObject({ hasApiKey: true });
  });
});

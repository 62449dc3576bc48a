// The address a provider request goes to, checked on the URL the page builds:
// the request itself is refused before it leaves, so no test ever reaches a
// public service.
import { SESSION_KEYS } from '../storage/keys';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { failure } from '../outcome/outcome';
import { LLM_RUNTIME_DEFAULTS } from './llm-runtime';
import { callModelProvider } from './model-provider';
import { PROVIDERS, resolveProviderEndpoint } from './providers';

afterEach(() => {
  vi.restoreAllMocks();
  sessionStorage.clear();
});

describe('resolveProviderEndpoint', () => {
  it.each([
    ['openai', '', '', 'https://api.openai.com/v1', 'gpt-4.1-mini'],
    ['other', '', '', 'https://api.openai.com/v1', 'gpt-4.1-mini'],
    ['groq', '', '', 'https://api.groq.com/openai/v1', 'llama-3.1-70b-versatile'],
    ['mistral', '', '', 'https://api.mistral.ai/v1', 'mistral-large-latest'],
    ['openrouter', '', '', 'https://openrouter.ai/api/v1', 'openai/gpt-4.1-mini'],
    ['local', '', '', 'http://127.0.0.1:11434/v1', 'llama3.1'],
    ['anthropic', '', '', '', ''],
    ['google', '', 'gemini-2.5-pro', '', 'gemini-2.5-pro'],
    ['not-listed', '', '', '', ''],
    [
      'anthropic',
      ' https://proxy.example/v1/// ',
      ' claude-sonnet-4 ',
      'https://proxy.example/v1',
      'claude-sonnet-4',
    ],
    ['openai', '///', '', '', 'gpt-4.1-mini'],
    ['local', '   ', '  ', 'http://127.0.0.1:11434/v1', 'llama3.1'],
  ])('%s with address %j and model %j → %s, %s', (provider, baseUrl, model, url, resolved) => {
    expect(resolveProviderEndpoint({ provider, baseUrl, model })).toEqual({
      baseUrl: url,
      model: resolved,
    });
  });

  it('lists the eight providers in the selector order', () => {
    expect(PROVIDERS.map((entry) => [entry.value, entry.label])).toEqual([
      ['openai', 'OpenAI'],
      ['anthropic', 'Anthropic Claude'],
      ['google', 'Google Gemini'],
      ['mistral', 'Mistral'],
      ['groq', 'Groq'],
      ['openrouter', 'OpenRouter'],
      ['local', 'Local / Ollama'],
      ['other', 'Otro / etc.'],
    ]);
  });
});

describe('the request address', () => {
  it.each([
    ['groq', '', 'https://api.groq.com/openai/v1/chat/completions', 'llama-3.1-70b-versatile'],
    ['local', '', 'http://127.0.0.1:11434/v1/chat/completions', 'llama3.1'],
    ['openrouter', '', 'https://openrouter.ai/api/v1/chat/completions', 'openai/gpt-4.1-mini'],
    [
      'other',
      'https://llm.example/api/v2//',
      'https://llm.example/api/v2/chat/completions',
      'gpt-4.1-mini',
    ],
  ])('%s posts to %s', async (provider, baseUrl, url, model) => {
    sessionStorage.setItem(SESSION_KEYS.llmApiKey, 'sk-x');
    const fetch = vi.spyOn(globalThis, 'fetch').mockRejectedValue(new Error('offline'));
    const settings = { ...LLM_RUNTIME_DEFAULTS, provider, baseUrl, hasApiKey: true };
    expect(await callModelProvider('hola', settings)).toEqual(failure('offline'));
    expect(fetch).toHaveBeenCalledTimes(1);
    const [address, init] = fetch.mock.calls[0]!;
    expect(address).toBe(url);
    expect(JSON.parse(String(init?.body)).model).toBe(model);
  });
});

import { beforeEach, describe, expect, it } from 'vitest';
import { LOCAL_KEYS, SESSION_KEYS } from '../storage';
import { LLM_RUNTIME_DEFAULTS, loadLlmRuntime } from './llm-runtime';

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});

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
  ])('with %s', (_, stored, expected) => {
    if (stored !== null) localStorage.setItem(LOCAL_KEYS.llmRuntime, stored);
    expect(loadLlmRuntime()).toEqual(expected);
  });

  it('counts a key held in session storage', () => {
    sessionStorage.setItem(SESSION_KEYS.llmApiKey, 'sk-test');
    expect(loadLlmRuntime().hasApiKey).toBe(true);
  });
});

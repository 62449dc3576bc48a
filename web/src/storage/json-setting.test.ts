import { beforeEach, describe, expect, it } from 'vitest';
import { loadJsonSetting, saveJsonSetting } from './json-setting';
import { LOCAL_KEYS } from './keys';

const KEY = LOCAL_KEYS.llmRuntime;
const DEFAULTS = Object.freeze({
  baseUrl: '',
  hasApiKey: false,
  count: 0,
  updatedAt: null as string | null,
  nested: { a: 1, b: 2 },
});

beforeEach(() => localStorage.clear());

describe('loadJsonSetting', () => {
  it.each<[string, string | null, Record<string, unknown>]>([
    ['nothing stored', null, DEFAULTS],
    ['one member', '{"baseUrl":"http://x"}', { ...DEFAULTS, baseUrl: 'http://x' }],
    [
      'a null-default member takes any JSON value',
      '{"updatedAt":"t"}',
      { ...DEFAULTS, updatedAt: 't' },
    ],
    ['unknown members are carried over', '{"model":"m"}', { ...DEFAULTS, model: 'm' }],
    [
      'nested objects are replaced, not merged',
      '{"nested":{"a":9}}',
      { ...DEFAULTS, nested: { a: 9 } },
    ],
    ['a member of the wrong type keeps its default', '{"hasApiKey":"yes","count":"3"}', DEFAULTS],
    ['text that is not JSON', '{"baseUrl":', DEFAULTS],
    ['a JSON array', '[1,2]', DEFAULTS],
    ['JSON null', 'null', DEFAULTS],
    ['a JSON text', '"hasApiKey"', DEFAULTS],
    ['a JSON number', '42', DEFAULTS],
    ['an empty text', '', DEFAULTS],
  ])('%s', (_, stored, expected) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    const loaded = loadJsonSetting(KEY, DEFAULTS);
    expect(loaded).toEqual(expected);
    expect(loaded).not.toBe(DEFAULTS);
  });

  it('keeps a stored "__proto__" an ordinary member', () => {
    localStorage.setItem(KEY, '{"__proto__":{"hasApiKey":true},"count":2}');
    const loaded = loadJsonSetting(KEY, DEFAULTS) as Record<string, unknown>;
    expect(Object.getPrototypeOf(loaded)).toBe(Object.prototype);
    expect(loaded.hasApiKey).toBe(false);
    expect(loaded.count).toBe(2);
  });
});

describe('saveJsonSetting', () => {
  it('stores JSON text that loads back over the defaults', () => {
    saveJsonSetting(KEY, { hasApiKey: true, updatedAt: '2026-06-09T18:00:00.000Z' });
    expect(localStorage.getItem(KEY)).toBe(
      '{"hasApiKey":true,"updatedAt":"2026-06-09T18:00:00.000Z"}',
    );
    expect(loadJsonSetting(KEY, DEFAULTS)).toEqual({
      ...DEFAULTS,
      hasApiKey: true,
      updatedAt: '2026-06-09T18:00:00.000Z',
    });
  });

  it('skips a value JSON cannot encode and keeps the previous text', () => {
    localStorage.setItem(KEY, '{"count":1}');
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(() => saveJsonSetting(KEY, cyclic)).not.toThrow();
    expect(() => saveJsonSetting(KEY, { n: 1n })).not.toThrow();
    expect(localStorage.getItem(KEY)).toBe('{"count":1}');
  });
});

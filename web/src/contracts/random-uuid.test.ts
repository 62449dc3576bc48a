import { afterEach, describe, expect, it, vi } from 'vitest';
import { randomUuid } from './random-uuid';

const V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
// The real source, taken before any test replaces `crypto`.
const realCrypto = globalThis.crypto;
const getRandomValues = <T extends ArrayBufferView>(array: T): T =>
  realCrypto.getRandomValues(array);

afterEach(() => vi.unstubAllGlobals());

describe('randomUuid', () => {
  it.each<[string, Partial<Crypto>]>([
    ['the ready-made source', realCrypto],
    ['no randomUUID (an insecure context)', { getRandomValues }],
    [
      'a randomUUID that refuses',
      {
        getRandomValues,
        randomUUID: () => {
          throw new DOMException('insecure', 'SecurityError');
        },
      },
    ],
  ])('gives distinct version-4 ids from %s', (_source, crypto) => {
    vi.stubGlobal('crypto', crypto);
    const ids = Array.from({ length: 64 }, randomUuid);
    for (const id of ids) expect(id).toMatch(V4);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it('sets the version and variant bits whatever the random bytes', () => {
    vi.stubGlobal('crypto', { getRandomValues: (array: Uint8Array) => array.fill(0xff) });
    expect(randomUuid()).toBe('ffffffff-ffff-4fff-bfff-ffffffffffff');
  });
});

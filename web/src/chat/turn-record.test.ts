import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeSourceHealth } from '../backend';
import { buildTurnRecord } from './turn-record';

const V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

afterEach(() => vi.unstubAllGlobals());

describe('buildTurnRecord', () => {
  // A web view serving the page from a scheme it does not count as secure
  // has getRandomValues but no randomUUID.
  it('mints its ids without crypto.randomUUID', () => {
    const { getRandomValues } = globalThis.crypto;
    vi.stubGlobal('crypto', { getRandomValues: getRandomValues.bind(globalThis.crypto) });
    const built = buildTurnRecord('  hola  ', makeSourceHealth('snapshot'));
    if (!built.ok) throw new Error(built.code);
    const turn = built.value;
    expect(turn.id).toMatch(V4);
    expect(turn.message_id).toMatch(V4);
    expect(turn.message_id).not.toBe(turn.id);
    expect(turn.idempotency_key).toBe(`${turn.tenant_id}:desktop:${turn.id}`);
    expect(turn.content).toBe('hola');
  });

  it.each([
    [
      'no random source at all',
      () => vi.stubGlobal('crypto', {}),
      makeSourceHealth('snapshot'),
      'random_source_unavailable',
    ],
    [
      'a source health that breaks the contract',
      () => undefined,
      { ...makeSourceHealth('snapshot'), state: 'bogus' } as never,
      'contract_invalid',
    ],
  ])('fails with its code, never throws, for %s', (_case, arrange, health, code) => {
    arrange();
    expect(buildTurnRecord('hola', health)).toMatchObject({ ok: false, code });
  });
});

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
    const turn = buildTurnRecord('  hola  ', makeSourceHealth('snapshot'));
    expect(turn.id).toMatch(V4);
    expect(turn.message_id).toMatch(V4);
    expect(turn.message_id).not.toBe(turn.id);
    expect(turn.idempotency_key).toBe(`${turn.tenant_id}:desktop:${turn.id}`);
    expect(turn.content).toBe('hola');
  });
});

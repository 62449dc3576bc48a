import { describe, expect, it } from 'vitest';
import type { BackendResult } from '../backend';
import { makeSourceHealth } from '../backend';
import { createSessionProbe } from './session-probe';

function answer(data: unknown): BackendResult {
  return {
    ok: true,
    data,
    mode: 'fixture',
    readState: 'ready',
    responseMode: 'fixture',
    sourceHealth: makeSourceHealth('snapshot'),
    status: 200,
  };
}

const failure: BackendResult = {
  ok: false,
  code: 'http_503',
  mode: 'fixture',
  readState: 'error',
  responseMode: 'fixture',
  sourceHealth: makeSourceHealth('error'),
  status: 503,
};

const session = (role: string) => ({ roles: [role], pilot_readiness: {} });

// A request whose answer the test releases by hand, in any order.
function manualRequests() {
  const pending: ((result: BackendResult) => void)[] = [];
  const request = () => new Promise<BackendResult>((resolve) => pending.push(resolve));
  return { request, answer: (index: number, result: BackendResult) => pending[index]!(result) };
}

describe('createSessionProbe', () => {
  it('describes an ok answer', async () => {
    const probe = createSessionProbe(async () => answer(session('owner')));
    expect(await probe.run()).toBe('Sesion snapshot: owner; 0 families; 0 puntos.');
  });

  it.each([
    ['a failed request', failure],
    ['an answer without roles', answer({ membership_status: 'active' })],
    ['an empty answer', answer(null)],
  ])('keeps the line for %s', async (_, result) => {
    expect(await createSessionProbe(async () => result).run()).toBeNull();
  });

  it('keeps the line when the request itself throws', async () => {
    const probe = createSessionProbe(() => Promise.reject(new Error('boom')));
    expect(await probe.run()).toBeNull();
  });

  it('drops the answer of a run superseded by a newer one, in either order', async () => {
    const { request, answer: release } = manualRequests();
    const probe = createSessionProbe(request);
    const first = probe.run();
    const second = probe.run();
    release(1, answer(session('second')));
    release(0, answer(session('first')));
    expect(await second).toBe('Sesion snapshot: second; 0 families; 0 puntos.');
    expect(await first).toBeNull();
  });

  it('drops every answer still on its way once cancelled', async () => {
    const { request, answer: release } = manualRequests();
    const probe = createSessionProbe(request);
    const run = probe.run();
    probe.cancel();
    release(0, answer(session('owner')));
    expect(await run).toBeNull();
  });
});

import { HOST_COMMANDS, OWN_COMMANDS } from './contract';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  HOST_ANSWER_MS,
  INSTALL_ANSWER_MS,
  KEYCHAIN_ANSWER_MS,
  UPDATER_GRACE_MS,
} from './call-limits';
import { loadCore, loadProcess } from './loader';
import { failure, isFailure } from '../outcome/outcome';

const {
  invoke,
  openChannel,
  windowMetadata,
  REQUEST_EVENT,
  RESPONSE_EVENT,
  CHANNEL_EVENT,
  HELLO_EVENT,
  METADATA_EVENT,
} = await loadCore();
const { exit, relaunch } = await loadProcess();

interface Request {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
}

const respond = (detail: unknown) =>
  document.dispatchEvent(new CustomEvent(RESPONSE_EVENT, { detail }));

const answer = (id: number, outcome: { value: unknown } | { error: unknown }) =>
  respond(
    JSON.stringify({ id, ...('value' in outcome ? { ok: true } : { ok: false }), ...outcome }),
  );

// Stands in for the host's relay: takes each request (preventDefault) and
// records it; `reply`, when given, answers synchronously from the listener.
let removeRelay: (() => void) | undefined;
function installRelay(reply?: (request: Request) => void): Request[] {
  const requests: Request[] = [];
  const listener = (event: Event) => {
    event.preventDefault();
    const request = JSON.parse((event as CustomEvent<string>).detail) as Request;
    requests.push(request);
    reply?.(request);
  };
  document.addEventListener(REQUEST_EVENT, listener);
  removeRelay = () => document.removeEventListener(REQUEST_EVENT, listener);
  return requests;
}

afterEach(() => {
  removeRelay?.();
  removeRelay = undefined;
});

// Resolves to what the promise settled with, marking rejections.
const outcome = (promise: Promise<unknown>) =>
  promise.then(
    (value: unknown) => ({ value }),
    (error: unknown) => ({ error }),
  );

describe('invoke without a host', () => {
  it.each([
    ['nobody listens', () => undefined],
    ['a listener looks but does not take the request', () => installRelayThatDeclines()],
  ])('rejects with bridge_unavailable when %s', async (_case, setup) => {
    setup();
    await expect(outcome(invoke(HOST_COMMANDS.processRestart))).resolves.toEqual({
      error: failure('bridge_unavailable'),
    });
  });
});

function installRelayThatDeclines() {
  const listener = () => undefined;
  document.addEventListener(REQUEST_EVENT, listener);
  removeRelay = () => document.removeEventListener(REQUEST_EVENT, listener);
}

describe('invoke with a relay', () => {
  it('sends the command, its arguments and a fresh numeric id as JSON text', async () => {
    const requests = installRelay((request) => answer(request.id, { value: null }));
    await invoke(HOST_COMMANDS.processExit, { code: 2 });
    await invoke(HOST_COMMANDS.processRestart);
    expect(requests).toEqual([
      { id: expect.any(Number), cmd: HOST_COMMANDS.processExit, args: { code: 2 } },
      { id: expect.any(Number), cmd: HOST_COMMANDS.processRestart, args: {} },
    ]);
    expect(requests[0]!.id).not.toBe(requests[1]!.id);
  });

  it.each([
    ['a bigint', { n: 1n }],
    [
      'a cycle',
      (() => {
        const args: Record<string, unknown> = {};
        args.self = args;
        return args;
      })(),
    ],
  ])('rejects with invalid_arguments for %s and sends nothing', async (_case, args) => {
    const requests = installRelay();
    await expect(outcome(invoke('plugin:any|cmd', args))).resolves.toEqual({
      error: failure('invalid_arguments'),
    });
    expect(requests).toEqual([]);
  });

  it.each<[string, { value: unknown } | { error: unknown }, object]>([
    ['a number', { value: 42 }, { value: 42 }],
    [
      'an object',
      { value: { version: '1.2.0', notes: ['a'] } },
      { value: { version: '1.2.0', notes: ['a'] } },
    ],
    ['null', { value: null }, { value: null }],
    ['an empty string', { value: '' }, { value: '' }],
    [
      'a code and a detail',
      { error: { code: 'permission_denied', detail: 'the user said no' } },
      { error: failure('permission_denied', 'the user said no') },
    ],
    [
      'a code alone',
      { error: { code: 'permission_denied' } },
      { error: failure('permission_denied') },
    ],
    [
      'a code with a null detail',
      { error: { code: 'permission_denied', detail: null } },
      { error: failure('permission_denied') },
    ],
  ])('settles with %s the relay answers synchronously', async (_case, result, expected) => {
    installRelay((request) => answer(request.id, result));
    await expect(outcome(invoke('plugin:any|cmd'))).resolves.toEqual(expected);
  });

  it("rejects with the page's failure shape, never an Error or a sentence", async () => {
    installRelay((request) =>
      answer(request.id, { error: { code: 'download_status', detail: 'status: 404 Not Found' } }),
    );
    const error = await invoke(HOST_COMMANDS.updaterCheck).catch((e: unknown) => e);
    expect(error).not.toBeInstanceOf(Error);
    expect(isFailure(error)).toBe(true);
    expect(error).toEqual({ ok: false, code: 'download_status', detail: 'status: 404 Not Found' });
  });

  it('matches interleaved answers to their calls by id', async () => {
    const requests = installRelay();
    const calls = ['a', 'b', 'c'].map((name) => outcome(invoke(`plugin:test|${name}`)));
    const [a, b, c] = requests;
    answer(c!.id, { value: 'answer c' });
    answer(a!.id, { error: { code: 'failed_a' } });
    answer(b!.id, { value: 'answer b' });
    await expect(Promise.all(calls)).resolves.toEqual([
      { error: failure('failed_a') },
      { value: 'answer b' },
      { value: 'answer c' },
    ]);
  });

  it.each<[string, (id: number) => void]>([
    ['a detail that is not a string', (id) => respond({ id, ok: true, value: 'object' })],
    ['a missing detail', () => document.dispatchEvent(new Event(RESPONSE_EVENT))],
    ['text that is not JSON', () => respond('{"id":')],
    ['JSON that is not an object', () => respond('"ok"')],
    ['JSON null', () => respond('null')],
    ['a string id', (id) => respond(JSON.stringify({ id: String(id), ok: true, value: 1 }))],
    ['a fractional id', (id) => respond(JSON.stringify({ id: id + 0.5, ok: true, value: 1 }))],
    ['an id nobody waits for', (id) => answer(id + 1000, { value: 'stray' })],
  ])('ignores a response with %s', async (_case, sendBadResponse) => {
    const requests = installRelay();
    const call = outcome(invoke('plugin:test|cmd'));
    const { id } = requests[0]!;
    expect(() => sendBadResponse(id)).not.toThrow();
    answer(id, { value: 'the real answer' });
    answer(id, { value: 'a second answer' });
    await expect(call).resolves.toEqual({ value: 'the real answer' });
  });
});

describe('an answer for the call with a broken envelope', () => {
  // Waiting on after such an answer would wait for good: no second one comes.
  it.each<[string, (id: number) => void]>([
    ['no ok flag', (id) => respond(JSON.stringify({ id, value: 1 }))],
    ['ok given as a string', (id) => respond(JSON.stringify({ id, ok: 'true', value: 1 }))],
    ['ok null', (id) => respond(JSON.stringify({ id, ok: null }))],
    ['a failure without an error', (id) => respond(JSON.stringify({ id, ok: false }))],
    ['a failure with a code that is not a string', (id) => answer(id, { error: { code: 1 } })],
    ['a failure with an empty code', (id) => answer(id, { error: { code: '' } })],
    ['a failure with a sentence for its error', (id) => answer(id, { error: 'Download failed' })],
    [
      'a failure with a detail that is not a string',
      (id) => answer(id, { error: { code: 'x', detail: { why: 1 } } }),
    ],
  ])('rejects with bridge_malformed_answer for %s and drops what follows', async (_case, send) => {
    const requests = installRelay();
    const call = outcome(invoke('plugin:test|cmd'));
    send(requests[0]!.id);
    answer(requests[0]!.id, { value: 'too late' });
    await expect(call).resolves.toEqual({ error: failure('bridge_malformed_answer') });
  });
});

describe('time limits', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const sendOn = (channel: number, message: unknown) =>
    document.dispatchEvent(
      new CustomEvent(CHANNEL_EVENT, { detail: JSON.stringify({ channel, message }) }),
    );

  it.each<[string, string, Record<string, unknown>, number]>([
    [
      'a keychain read, which may wait for an unlock prompt',
      OWN_COMMANDS.getSessionSecret,
      { key: 'authToken' },
      KEYCHAIN_ANSWER_MS,
    ],
    [
      'a keychain write',
      OWN_COMMANDS.setSessionSecret,
      { key: 'authToken', value: 'v' },
      KEYCHAIN_ANSWER_MS,
    ],
    [
      'a keychain deletion',
      OWN_COMMANDS.deleteSessionSecret,
      { key: 'authToken' },
      KEYCHAIN_ANSWER_MS,
    ],
    ["one of the host's own commands", HOST_COMMANDS.processRestart, {}, HOST_ANSWER_MS],
    [
      "an update check, past the host's own limit",
      HOST_COMMANDS.updaterCheck,
      { timeout: 20000 },
      20000 + UPDATER_GRACE_MS,
    ],
    [
      'an installation, which may wait for an administrator',
      HOST_COMMANDS.updaterInstall,
      { rid: 1 },
      INSTALL_ANSWER_MS,
    ],
  ])(
    'ends %s with bridge_timeout at its limit and drops the late answer',
    async (_case, cmd, args, ms) => {
      const requests = installRelay();
      const call = outcome(invoke(cmd, args));
      await vi.advanceTimersByTimeAsync(ms - 1);
      let settled = false;
      void call.then(() => (settled = true));
      await vi.advanceTimersByTimeAsync(0);
      expect(settled).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      answer(requests[0]!.id, { value: 'late' });
      await expect(call).resolves.toEqual({ error: failure('bridge_timeout') });
    },
  );

  it('lets a download run past its limit while its channel reports, and ends it once silent', async () => {
    const requests = installRelay();
    const stall = 60_000;
    const channel = openChannel(() => undefined);
    const call = outcome(
      invoke(HOST_COMMANDS.updaterDownload, { rid: 1, timeout: stall, onEvent: channel.id }),
    );
    const limit = stall + UPDATER_GRACE_MS;
    let settled = false;
    void call.then(() => (settled = true));
    // Five limits' worth of a slow but moving download.
    for (let i = 0; i < 10; i += 1) {
      await vi.advanceTimersByTimeAsync(limit / 2);
      sendOn(channel.id, { event: 'Progress', data: { chunkLength: 1 } });
    }
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(limit);
    answer(requests[0]!.id, { value: null });
    await expect(call).resolves.toEqual({ error: failure('bridge_timeout') });
    channel.close();
  });

  it('an answer in time clears the limit', async () => {
    installRelay((request) => answer(request.id, { value: 'v' }));
    await expect(outcome(invoke(HOST_COMMANDS.processRestart))).resolves.toEqual({ value: 'v' });
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('bridge commands', () => {
  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    ['exit', () => exit(3), HOST_COMMANDS.processExit, { code: 3 }],
    ['relaunch', () => relaunch(), HOST_COMMANDS.processRestart, {}],
  ])('%s sends %s', async (_case, call, cmd, args) => {
    const requests = installRelay((request) => answer(request.id, { value: null }));
    await call();
    expect(requests).toEqual([{ id: expect.any(Number), cmd, args }]);
  });
});

describe('channels', () => {
  const send = (detail: unknown) =>
    document.dispatchEvent(new CustomEvent(CHANNEL_EVENT, { detail }));

  it('delivers each message to its own channel, in order, until closed', () => {
    const first: unknown[] = [];
    const second: unknown[] = [];
    const a = openChannel((message) => first.push(message));
    const b = openChannel((message) => second.push(message));
    expect(b.id).not.toBe(a.id);
    send(
      JSON.stringify({ channel: a.id, message: { event: 'Started', data: { contentLength: 3 } } }),
    );
    send(JSON.stringify({ channel: b.id, message: 'other' }));
    send(JSON.stringify({ channel: a.id, message: { event: 'Finished' } }));
    a.close();
    send(JSON.stringify({ channel: a.id, message: 'after close' }));
    expect(first).toEqual([
      { event: 'Started', data: { contentLength: 3 } },
      { event: 'Finished' },
    ]);
    expect(second).toEqual(['other']);
    b.close();
  });

  it.each([
    ['not text', { channel: 1 }],
    ['not JSON', '{'],
    ['no channel', JSON.stringify({ message: 1 })],
    ['a channel nobody opened', JSON.stringify({ channel: 99999, message: 1 })],
  ])('drops a message that is %s', (_case, detail) => {
    const seen: unknown[] = [];
    const channel = openChannel((message) => seen.push(message));
    expect(() => send(detail)).not.toThrow();
    expect(seen).toEqual([]);
    channel.close();
  });

  it('keeps delivering after a handler throws', () => {
    const seen: unknown[] = [];
    const channel = openChannel((message) => {
      seen.push(message);
      throw new Error('handler fault');
    });
    send(JSON.stringify({ channel: channel.id, message: 1 }));
    send(JSON.stringify({ channel: channel.id, message: 2 }));
    expect(seen).toEqual([1, 2]);
    channel.close();
  });
});

describe('windowMetadata', () => {
  it('is null without a host', () => {
    expect(windowMetadata()).toBeNull();
  });

  it.each([
    [JSON.stringify({ window: 'main', webview: 'main' }), { window: 'main', webview: 'main' }],
    [JSON.stringify({ window: 'main' }), null],
    ['not json', null],
  ])('reads the relay answer %s', (answer, expected) => {
    const relay = (event: Event) => {
      event.preventDefault();
      document.dispatchEvent(new CustomEvent(METADATA_EVENT, { detail: answer }));
    };
    document.addEventListener(HELLO_EVENT, relay);
    try {
      expect(windowMetadata()).toEqual(expected);
    } finally {
      document.removeEventListener(HELLO_EVENT, relay);
    }
  });
});

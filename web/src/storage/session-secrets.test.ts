import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { REQUEST_EVENT, RESPONSE_EVENT } from '../bridge/core';
import {
  invokeHostCommand,
  readSessionSecret,
  sessionSecretClient,
  writeSessionSecret,
} from './session-secrets';

interface Request {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
}

// A relay that answers the three own commands from a map, the way the host
// does; `failWith` makes every command reject with that error string and
// `readAnswer` replaces what a read answers.
let removeRelay: (() => void) | undefined;
function installKeychainRelay(options: { failWith?: string; readAnswer?: unknown } = {}) {
  const items = new Map<string, string>();
  const calls: Request[] = [];
  const listener = (event: Event) => {
    event.preventDefault();
    const request = JSON.parse((event as CustomEvent<string>).detail) as Request;
    calls.push(request);
    const key = String(request.args.key);
    let body: object;
    if (options.failWith) body = { ok: false, error: options.failWith };
    else if (request.cmd === 'tavimek_get_session_secret')
      body = { ok: true, value: options.readAnswer ?? items.get(key) ?? null };
    else if (request.cmd === 'tavimek_set_session_secret') {
      items.set(key, String(request.args.value));
      body = { ok: true, value: null };
    } else if (request.cmd === 'tavimek_delete_session_secret') {
      items.delete(key);
      body = { ok: true, value: null };
    } else body = { ok: false, error: 'unknown_command' };
    // The host answers later, never inside the request's dispatch.
    queueMicrotask(() =>
      document.dispatchEvent(
        new CustomEvent(RESPONSE_EVENT, { detail: JSON.stringify({ id: request.id, ...body }) }),
      ),
    );
  };
  document.addEventListener(REQUEST_EVENT, listener);
  removeRelay = () => document.removeEventListener(REQUEST_EVENT, listener);
  return { items, calls };
}

beforeEach(() => sessionStorage.clear());
afterEach(() => {
  removeRelay?.();
  removeRelay = undefined;
});

describe('without a host every call reads as nothing', () => {
  it('answers null and never throws', async () => {
    await expect(invokeHostCommand('plugin:process|restart')).resolves.toBeNull();
    await expect(sessionSecretClient.get('authToken')).resolves.toBeNull();
    await expect(sessionSecretClient.set('authToken', 'x')).resolves.toBeUndefined();
    await expect(sessionSecretClient.delete('authToken')).resolves.toBeUndefined();
  });

  it('keeps working on session storage alone', async () => {
    await writeSessionSecret('llmApiKey', '  sk-local  ');
    expect(sessionStorage.getItem('tavimek:llmApiKey')).toBe('sk-local');
    await expect(readSessionSecret('llmApiKey')).resolves.toBe('sk-local');
    await writeSessionSecret('llmApiKey', null);
    await expect(readSessionSecret('llmApiKey')).resolves.toBeNull();
  });
});

describe('with a host', () => {
  it('stores the trimmed value in both places and removes both on a blank write', async () => {
    const { items, calls } = installKeychainRelay();
    await writeSessionSecret('githubReleaseToken', '\t-tok "en"\n');
    expect(items.get('githubReleaseToken')).toBe('-tok "en"');
    expect(sessionStorage.getItem('tavimek:githubReleaseToken')).toBe('-tok "en"');

    await writeSessionSecret('githubReleaseToken', '   ');
    expect(items.has('githubReleaseToken')).toBe(false);
    expect(sessionStorage.getItem('tavimek:githubReleaseToken')).toBeNull();
    expect(calls.map((call) => [call.cmd, call.args])).toEqual([
      ['tavimek_set_session_secret', { key: 'githubReleaseToken', value: '-tok "en"' }],
      ['tavimek_delete_session_secret', { key: 'githubReleaseToken' }],
    ]);
  });

  it.each([
    ['the host holds a value', 'host-value', 'session-value', 'host-value'],
    ['the host holds the empty string', '', 'session-value', 'session-value'],
    ['the host holds nothing', undefined, 'session-value', 'session-value'],
    ['neither holds anything', undefined, undefined, null],
  ])('readSessionSecret when %s', async (_case, hostValue, sessionValue, expected) => {
    const { items } = installKeychainRelay();
    if (hostValue !== undefined) items.set('authToken', hostValue);
    if (sessionValue !== undefined) sessionStorage.setItem('tavimek:authToken', sessionValue);
    await expect(readSessionSecret('authToken')).resolves.toBe(expected);
  });

  it.each(['session_secret_key_not_allowed', 'session_secret_keychain_unavailable'])(
    'a command rejected with %s reads as nothing',
    async (error) => {
      installKeychainRelay({ failWith: error });
      sessionStorage.setItem('tavimek:authEmail', 'ana@example.mx');
      await expect(sessionSecretClient.get('authEmail')).resolves.toBeNull();
      await expect(readSessionSecret('authEmail')).resolves.toBe('ana@example.mx');
      await expect(writeSessionSecret('authEmail', 'luis@example.mx')).resolves.toBeUndefined();
      expect(sessionStorage.getItem('tavimek:authEmail')).toBe('luis@example.mx');
    },
  );

  it.each([[42], [{ value: 'x' }], [true]])(
    'a read answered with %j reads as nothing',
    async (raw) => {
      installKeychainRelay({ readAnswer: raw });
      await expect(sessionSecretClient.get('tenantId')).resolves.toBeNull();
    },
  );
});

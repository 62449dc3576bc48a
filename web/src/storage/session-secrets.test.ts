import { SESSION_KEYS } from './keys';
import { BRIDGE_ERRORS, HOST_COMMANDS, OWN_COMMANDS } from '../bridge/contract';
import { failure, success } from '../outcome/outcome';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost, type FakeHostOptions } from '../testing/fake-host';
import {
  invokeHostCommand,
  readSessionSecret,
  sessionSecretClient,
  writeSessionSecret,
} from './session-secrets';

let host: FakeHost | undefined;
function installKeychainRelay(options: FakeHostOptions = {}): FakeHost {
  host = installFakeHost(options);
  return host;
}

beforeEach(() => sessionStorage.clear());
afterEach(() => {
  host?.remove();
  host = undefined;
});

describe('without a host', () => {
  it('every call fails with bridge_unavailable, except a deletion: nothing is kept', async () => {
    const unavailable = failure(BRIDGE_ERRORS.bridgeUnavailable);
    expect(await invokeHostCommand(HOST_COMMANDS.processRestart)).toEqual(unavailable);
    expect(await sessionSecretClient.get('authToken')).toEqual(unavailable);
    expect(await sessionSecretClient.set('authToken', 'x')).toEqual(unavailable);
    expect(await sessionSecretClient.delete('authToken')).toEqual(success(undefined));
  });

  it('keeps working on session storage alone', async () => {
    await writeSessionSecret('llmApiKey', '  sk-local  ');
    expect(sessionStorage.getItem(SESSION_KEYS.llmApiKey)).toBe('sk-local');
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
    expect(sessionStorage.getItem(SESSION_KEYS.githubReleaseToken)).toBe('-tok "en"');

    await writeSessionSecret('githubReleaseToken', '   ');
    expect(items.has('githubReleaseToken')).toBe(false);
    expect(sessionStorage.getItem(SESSION_KEYS.githubReleaseToken)).toBeNull();
    expect(calls.map((call) => [call.cmd, call.args])).toEqual([
      [OWN_COMMANDS.setSessionSecret, { key: 'githubReleaseToken', value: '-tok "en"' }],
      [OWN_COMMANDS.deleteSessionSecret, { key: 'githubReleaseToken' }],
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
    if (sessionValue !== undefined) sessionStorage.setItem(SESSION_KEYS.authToken, sessionValue);
    await expect(readSessionSecret('authToken')).resolves.toBe(expected);
  });

  it.each(['session_secret_key_not_allowed', 'session_secret_keychain_unavailable'])(
    'a command rejected with %s fails with it, and a read falls back to session storage',
    async (error) => {
      installKeychainRelay({ failWith: error });
      sessionStorage.setItem(SESSION_KEYS.authEmail, 'ana@example.mx');
      expect(await sessionSecretClient.get('authEmail')).toEqual(failure(error));
      expect(await sessionSecretClient.delete('authEmail')).toEqual(failure(error));
      await expect(readSessionSecret('authEmail')).resolves.toBe('ana@example.mx');
      await expect(writeSessionSecret('authEmail', 'luis@example.mx')).resolves.toBeUndefined();
      expect(sessionStorage.getItem(SESSION_KEYS.authEmail)).toBe('luis@example.mx');
    },
  );

  it.each([[42], [{ value: 'x' }], [true]])(
    'a read answered with %j reads as nothing stored',
    async (raw) => {
      installKeychainRelay({ answers: { [OWN_COMMANDS.getSessionSecret]: { value: raw } } });
      expect(await sessionSecretClient.get('tenantId')).toEqual(success(null));
    },
  );
});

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
      installKeychainRelay({ answers: { tavimek_get_session_secret: { value: raw } } });
      await expect(sessionSecretClient.get('tenantId')).resolves.toBeNull();
    },
  );
});

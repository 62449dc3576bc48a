import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost, type HostOutcome } from '../testing/fake-host';
import { APP_VERSION_COMMAND, runningVersion } from './running-version';
import { CURRENT_VERSION } from './update-state';

let host: FakeHost | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
});

describe('runningVersion', () => {
  it.each<[string, HostOutcome | null, string]>([
    ["the host's build", { value: '0.2.0' }, '0.2.0'],
    ['no host (a plain browser): the page build', null, CURRENT_VERSION],
    ['a refused command: the page build', { error: 'command_not_allowed' }, CURRENT_VERSION],
    ['an answer that is no version: the page build', { value: 7 }, CURRENT_VERSION],
    ['a blank answer: the page build', { value: ' ' }, CURRENT_VERSION],
  ])('is %s', async (_case, answer, expected) => {
    if (answer) host = installFakeHost({ answers: { [APP_VERSION_COMMAND]: answer } });
    await expect(runningVersion()).resolves.toBe(expected);
    if (host) expect(host.calls).toEqual([{ cmd: APP_VERSION_COMMAND, args: {} }]);
  });
});

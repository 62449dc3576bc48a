/// <reference types="vite/client" />
// The page against the bridge contract (contract/bridge.json). The host's
// unit tests hold the same file against the commands the composed
// application registers and grants; here the page is held to it, so a
// command added on one side only fails one of the two.
import { afterEach, describe, expect, it } from 'vitest';
import contract from '../../../contract/bridge.json' with { type: 'json' };
import { installFakeHost, type FakeHost, type HostOutcome } from '../testing/fake-host';
import { runningVersion } from '../update/running-version';
import { forgetSessionSecret, sessionSecretClient } from '../storage';
import { HOST_COMMANDS, OWN_COMMANDS } from './contract';
import { exit, relaunch } from './process';
import { check } from './updater';

// The page's own sources, tests and test helpers left out.
const sources = Object.entries(
  import.meta.glob<string>(['../**/*.{ts,tsx}', '!../**/*.test.{ts,tsx}', '!../testing/**'], {
    query: '?raw',
    import: 'default',
    eager: true,
  }),
);

const contractCommands = new Set<string>([
  ...Object.values(contract.commands.own),
  ...Object.values(contract.commands.granted),
  ...Object.values(contract.commands.ungranted),
]);

// What would name a command, an event or the relay without the contract.
const WRITTEN_OUT = [
  /plugin:[a-z_]+\|[a-z_]+/,
  /tavimek_[a-z_]+_session_secret/,
  /tavimek:ipc-/,
  new RegExp(contract.names.relayGlobal),
];

let host: FakeHost | undefined;
afterEach(() => host?.remove());

describe('the page and the bridge contract', () => {
  it('reads the contract only through bridge/contract.ts and writes out no name of it', () => {
    expect(sources.length).toBeGreaterThan(20);
    for (const [path, text] of sources) {
      if (path === './contract.ts') continue;
      expect(text, path).not.toMatch(/from '[^']*bridge\.json'/);
      for (const pattern of WRITTEN_OUT) expect(text, path).not.toMatch(pattern);
    }
  });

  it('invokes, through its clients, only commands of the contract, each one it names', async () => {
    // Every command answers null; the keychain's answer from the fake's map.
    const answers: Record<string, HostOutcome> = Object.fromEntries(
      Object.values(HOST_COMMANDS).map((cmd) => [cmd, { value: null }]),
    );
    answers[HOST_COMMANDS.updaterCheck] = {
      value: { rid: 1, currentVersion: '0.1.0', version: '0.2.0' },
    };
    host = installFakeHost({ answers });
    await sessionSecretClient.get('authToken');
    await sessionSecretClient.set('authToken', 't');
    await sessionSecretClient.delete('authToken');
    await forgetSessionSecret('authToken');
    await runningVersion();
    const update = await check();
    await update!.download();
    await update!.install();
    await update!.downloadAndInstall();
    await relaunch();
    await exit(0);
    const invoked = new Set(host.calls.map((call) => call.cmd));
    for (const cmd of invoked) expect(contractCommands, cmd).toContain(cmd);

    // Every contract command the page's sources name is one a client sent here.
    const named = new Set<string>();
    const all: Record<string, string> = { ...OWN_COMMANDS, ...HOST_COMMANDS };
    for (const [, text] of sources) {
      for (const [, name] of text.matchAll(/(?:OWN|HOST)_COMMANDS\.(\w+)/g)) {
        if (name && all[name]) named.add(all[name]);
      }
    }
    expect([...invoked].sort()).toEqual([...named].sort());
  });
});

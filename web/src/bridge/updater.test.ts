import { HOST_COMMANDS } from './contract';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../testing/fake-host';
import { failure } from '../outcome/outcome';
import { check, type DownloadEvent, type Update } from './updater';

let host: FakeHost | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
});

const settle = (promise: Promise<unknown>) =>
  promise.then(
    (value: unknown) => ({ value }),
    (error: unknown) => ({ error }),
  );

const hostUpdate = {
  rid: 4,
  currentVersion: '0.1.7',
  version: '0.2.0',
  date: '2026-12-01T10:00:00Z',
  body: 'Notas',
  rawJson: { version: 'v0.2.0' },
};

describe('check', () => {
  it('sends header names lower-cased as pairs, with the time limit', async () => {
    host = installFakeHost({ answers: { [HOST_COMMANDS.updaterCheck]: { value: null } } });
    const requests = host.calls;
    await check({
      headers: { Accept: 'application/octet-stream', 'X-Tenant': 't1' },
      timeout: 20000,
    });
    await check();
    expect(requests.map(({ cmd, args }) => [cmd, args])).toEqual([
      [
        HOST_COMMANDS.updaterCheck,
        {
          headers: [
            ['accept', 'application/octet-stream'],
            ['x-tenant', 't1'],
          ],
          timeout: 20000,
        },
      ],
      [HOST_COMMANDS.updaterCheck, { headers: [] }],
    ]);
  });

  it.each<[string, unknown, object]>([
    ['no update', null, { value: null }],
    [
      'an update',
      hostUpdate,
      {
        value: expect.objectContaining({
          rid: 4,
          version: '0.2.0',
          currentVersion: '0.1.7',
          date: '2026-12-01T10:00:00Z',
          body: 'Notas',
          rawJson: { version: 'v0.2.0' },
        }),
      },
    ],
    [
      'an update without date and notes',
      { rid: 1, version: '0.2.0', currentVersion: '0.1.7' },
      { value: expect.objectContaining({ date: null, body: null }) },
    ],
    [
      'an update without a resource id',
      { ...hostUpdate, rid: 'x' },
      { error: expect.objectContaining({ ok: false, code: 'invalid_response' }) },
    ],
    [
      'an update without a version',
      { rid: 1, currentVersion: '0.1.7' },
      { error: expect.objectContaining({ ok: false, code: 'invalid_response' }) },
    ],
    [
      'a bare string',
      '0.2.0',
      { error: expect.objectContaining({ ok: false, code: 'invalid_response' }) },
    ],
  ])('reports %s', async (_case, hostValue, expected) => {
    host = installFakeHost({ answers: { [HOST_COMMANDS.updaterCheck]: { value: hostValue } } });
    await expect(settle(check())).resolves.toEqual(expected);
  });

  it("passes the host's code and detail through unchanged", async () => {
    host = installFakeHost({
      failWith: 'no_valid_release: Could not fetch a valid release JSON from the remote',
    });
    await expect(settle(check())).resolves.toEqual({
      error: failure('no_valid_release', 'Could not fetch a valid release JSON from the remote'),
    });
  });
});

describe('download, then install: the two halves', () => {
  it('downloads with a channel for the events, then installs the same update', async () => {
    const events: unknown[] = [
      { event: 'Started', data: { contentLength: null } },
      { event: 'Finished' },
    ];
    host = installFakeHost({
      answers: {
        [HOST_COMMANDS.updaterCheck]: { value: hostUpdate },
        [HOST_COMMANDS.updaterDownload]: { value: null },
        [HOST_COMMANDS.updaterInstall]: { value: null },
      },
      events: (call) => (call.cmd === HOST_COMMANDS.updaterDownload ? events : []),
    });
    const update = await check();
    const seen: DownloadEvent[] = [];
    await update!.download((event) => seen.push(event), { timeout: 5000 });
    await update!.install();
    expect(host.calls.slice(1)).toEqual([
      {
        cmd: HOST_COMMANDS.updaterDownload,
        args: { rid: 4, onEvent: expect.any(Number), headers: [], timeout: 5000 },
      },
      { cmd: HOST_COMMANDS.updaterInstall, args: { rid: 4 } },
    ]);
    expect(seen).toEqual(events);
  });

  it.each([
    ['download', (update: Update) => update.download()],
    ['install', (update: Update) => update.install()],
  ])('%s rejects with the host error', async (command, run) => {
    host = installFakeHost({
      answers: {
        [HOST_COMMANDS.updaterCheck]: { value: hostUpdate },
        [HOST_COMMANDS.updaterDownload]: { error: `${command}_refused: by the host` },
        [HOST_COMMANDS.updaterInstall]: { error: `${command}_refused: by the host` },
      },
    });
    const update = await check();
    await expect(settle(run(update!))).resolves.toEqual({
      error: failure(`${command}_refused`, 'by the host'),
    });
  });
});

describe('downloadAndInstall', () => {
  const progress: unknown[] = [
    { event: 'Started', data: { contentLength: 10 } },
    { event: 'Progress', data: { chunkLength: 6 } },
    'not an event',
    { event: 'Progress', data: { chunkLength: 4 } },
    { event: 'Finished' },
  ];

  it('names the update and a channel, and hands the download events over in order', async () => {
    host = installFakeHost({
      answers: {
        [HOST_COMMANDS.updaterCheck]: { value: hostUpdate },
        [HOST_COMMANDS.updaterDownloadAndInstall]: { value: null },
      },
      events: (call) => (call.cmd === HOST_COMMANDS.updaterDownloadAndInstall ? progress : []),
    });
    const requests = host.calls;
    const update = await check();
    const seen: DownloadEvent[] = [];
    await update!.downloadAndInstall((event) => seen.push(event), {
      headers: { Accept: 'application/octet-stream' },
      timeout: 120000,
    });
    expect(requests[1]).toEqual({
      cmd: HOST_COMMANDS.updaterDownloadAndInstall,
      args: {
        rid: 4,
        onEvent: expect.any(Number),
        headers: [['accept', 'application/octet-stream']],
        timeout: 120000,
      },
    });
    expect(seen).toEqual([progress[0], progress[1], progress[3], progress[4]]);
  });

  it('works without a listener and rejects with the host error', async () => {
    host = installFakeHost({
      answers: {
        [HOST_COMMANDS.updaterCheck]: { value: hostUpdate },
        [HOST_COMMANDS.updaterDownloadAndInstall]: {
          error: 'signature_mismatch: The signature verification failed',
        },
      },
    });
    const update = await check();
    await expect(settle(update!.downloadAndInstall())).resolves.toEqual({
      error: failure('signature_mismatch', 'The signature verification failed'),
    });
  });
});

import { SESSION_KEYS } from '../storage/keys';
import { HOST_COMMANDS, OWN_COMMANDS } from '../bridge/contract';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  installFakeHost,
  type FakeHost,
  type HostCall,
  type HostOutcome,
} from '../testing/fake-host';
import { latestReleaseUrl, releaseHeaders, versionOfTag } from './release-listing';
import { phaseText, sizeText, STALL_AFTER_MS } from './install-progress';
import { callLimit } from '../bridge/call-limits';
import { checkForUpdates, HOST_DOWNLOAD_STALL_MS, installUpdate, MESSAGES } from './update-flow';
import { loadUpdateState, UPDATE_STATE_DEFAULTS } from './update-state';

// The host's answers by command name; the download sends its progress to
// the page's channel first.
let host: FakeHost | undefined;
function installHost(answers: Record<string, HostOutcome>): HostCall[] {
  host = installFakeHost({
    answers,
    events: (call) =>
      call.cmd === HOST_COMMANDS.updaterDownload
        ? [
            { event: 'Started', data: { contentLength: 2_000_000 } },
            { event: 'Progress', data: { chunkLength: 500_000 } },
            { event: 'Progress', data: { chunkLength: 1_500_000 } },
            { event: 'Finished' },
          ]
        : [],
  });
  return host.calls;
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => {
  host?.remove();
  host = undefined;
});

const update = (body: string | null) => ({
  value: { rid: 1, currentVersion: '0.1.7', version: '0.2.0', date: null, body, rawJson: {} },
});

describe('checkForUpdates through the host updater', () => {
  it.each<[string, HostOutcome, object]>([
    [
      'an update with notes',
      update('Mejoras de turno'),
      { installState: 'available', latestVersion: '0.2.0', message: 'Mejoras de turno' },
    ],
    [
      'an update without notes',
      update('  '),
      {
        installState: 'available',
        latestVersion: '0.2.0',
        message: 'Version 0.2.0 lista para descargar e instalar.',
      },
    ],
    [
      'no update',
      { value: null },
      { installState: 'unavailable', latestVersion: null, message: MESSAGES.hostNoUpdate },
    ],
  ])('stores %s without asking the release listing', async (_case, answer, expected) => {
    installHost({
      [HOST_COMMANDS.updaterCheck]: answer,
      [OWN_COMMANDS.getSessionSecret]: { value: 'tok' },
    });
    const before = new Date().toISOString();
    const state = await checkForUpdates('0.1.7');
    expect(state).toMatchObject({ currentVersion: '0.1.7', ...expected });
    expect(state.lastCheckedAt! >= before).toBe(true);
    expect(loadUpdateState()).toEqual(state);
    expect(MESSAGES.hostNoUpdate.endsWith('no encontro una version mas nueva.')).toBe(true);
  });

  it('sends the release token to the host check, lower-cased, with the 20 s limit', async () => {
    const requests = installHost({
      [HOST_COMMANDS.updaterCheck]: { value: null },
      [OWN_COMMANDS.getSessionSecret]: { value: 'tok-1' },
    });
    await checkForUpdates('0.1.7');
    const check = requests.find((request) => request.cmd === HOST_COMMANDS.updaterCheck);
    expect(check?.args).toEqual({
      headers: [
        ['accept', 'application/octet-stream'],
        ['authorization', 'Bearer tok-1'],
      ],
      timeout: 20000,
    });
  });
});

describe('installUpdate', () => {
  const available = {
    ...UPDATE_STATE_DEFAULTS,
    installState: 'available' as const,
    latestVersion: '0.2.0',
    lastCheckedAt: '2026-12-15T10:00:00.000Z',
  };

  const INSTALLS: Record<string, HostOutcome> = {
    [HOST_COMMANDS.updaterCheck]: update(null),
    [HOST_COMMANDS.updaterDownload]: { value: null },
    [HOST_COMMANDS.updaterInstall]: { value: null },
  };

  it('downloads, installs, stores "installed" and asks the host to restart', async () => {
    const requests = installHost({
      ...INSTALLS,
      [HOST_COMMANDS.processRestart]: { value: null },
      [OWN_COMMANDS.getSessionSecret]: { value: null },
    });
    const seen: string[] = [];
    const state = await installUpdate(available, (progress) =>
      seen.push(`${phaseText(progress)} ${sizeText(progress) ?? ''}`.trim()),
    );
    expect(state).toEqual({
      ...available,
      installState: 'installed',
      latestVersion: '0.2.0',
      message: MESSAGES.installed,
    });
    expect(loadUpdateState()).toEqual(state);
    const commands = requests
      .map((request) => request.cmd)
      .filter((cmd) => cmd.startsWith('plugin:'));
    expect(commands).toEqual([
      HOST_COMMANDS.updaterCheck,
      HOST_COMMANDS.updaterDownload,
      HOST_COMMANDS.updaterInstall,
      HOST_COMMANDS.processRestart,
    ]);
    expect(requests.find((r) => r.cmd === HOST_COMMANDS.updaterDownload)?.args).toMatchObject({
      rid: 1,
      headers: [['accept', 'application/octet-stream']],
      timeout: HOST_DOWNLOAD_STALL_MS,
    });
    expect(requests.find((r) => r.cmd === HOST_COMMANDS.updaterInstall)?.args).toEqual({ rid: 1 });
    expect(seen).toEqual([
      'Descargando',
      'Descargando 0 % 0.0 de 2.0 MB',
      'Descargando 25 % 0.5 de 2.0 MB',
      'Descargando 100 % 2.0 de 2.0 MB',
      'Verificando firma',
      'Instalando',
      'Reiniciando',
    ]);
  });

  it('installs nothing when the download fails, and says so after the phase it reached', async () => {
    const requests = installHost({
      ...INSTALLS,
      [HOST_COMMANDS.updaterDownload]: {
        error: 'signature_mismatch: the update archive does not match its signature',
      },
    });
    const phases: string[] = [];
    const state = await installUpdate(available, (progress) => phases.push(progress.phase));
    expect(state.message).toBe(
      'El archivo del update no coincide con su firma; no se instaló nada. (signature_mismatch)',
    );
    expect(phases.at(-1)).toBe('verifying');
    expect(requests.map((request) => request.cmd)).not.toContain(HOST_COMMANDS.updaterInstall);
  });

  it.each<[string, Record<string, HostOutcome> | null, object]>([
    [
      'nothing to install',
      { [HOST_COMMANDS.updaterCheck]: { value: null } },
      { installState: 'unavailable', message: MESSAGES.nothingToInstall },
    ],
    // The card says why in the page's words, with the code; the host's
    // English detail is neither shown nor stored.
    [
      'a download the window may not start',
      {
        [HOST_COMMANDS.updaterCheck]: update(null),
        [HOST_COMMANDS.updaterDownload]: { error: 'command_not_allowed: plugin:updater|download' },
      },
      {
        installState: 'error',
        message: 'Esta ventana no tiene permiso para actualizar Tavimek. (command_not_allowed)',
      },
    ],
    [
      'an installation that fails after a verified download',
      {
        ...INSTALLS,
        [HOST_COMMANDS.updaterInstall]: {
          error: 'install_move_failed: Permission denied (/opt/tavimek)',
        },
      },
      {
        installState: 'error',
        message:
          'No se pudo poner la nueva versión en su lugar; la versión actual sigue instalada. (install_move_failed)',
      },
    ],
    [
      'a download that stopped moving',
      {
        [HOST_COMMANDS.updaterCheck]: update(null),
        [HOST_COMMANDS.updaterDownload]: { error: 'download_stalled: no data for 60000 ms' },
      },
      {
        installState: 'error',
        message:
          'La descarga del update dejó de avanzar y se canceló; revisa la conexión e intenta de nuevo. (download_stalled)',
      },
    ],
    [
      'a code the page does not know',
      {
        [HOST_COMMANDS.updaterCheck]: update(null),
        [HOST_COMMANDS.updaterDownload]: { error: 'some_new_code: Something in English' },
      },
      { installState: 'error', message: 'update_install_failed:some_new_code' },
    ],
    [
      'a bare English sentence',
      {
        [HOST_COMMANDS.updaterCheck]: update(null),
        [HOST_COMMANDS.updaterDownload]: {
          error: 'Download request failed with status: 404 Not Found',
        },
      },
      { installState: 'error', message: 'update_install_failed' },
    ],
    [
      'a check answered with something that is no update',
      { [HOST_COMMANDS.updaterCheck]: { value: 'latest' } },
      {
        installState: 'error',
        message: 'El updater no pudo responder; intenta de nuevo. (invalid_response)',
      },
    ],
    [
      'no host at all',
      null,
      {
        installState: 'error',
        message:
          'Las actualizaciones se instalan solo desde Tavimek Desktop, no desde el navegador. (bridge_unavailable)',
      },
    ],
  ])('stores the outcome of %s', async (_case, answers, expected) => {
    if (answers) installHost({ [OWN_COMMANDS.getSessionSecret]: { value: null }, ...answers });
    const state = await installUpdate(available);
    expect(state).toEqual({ ...available, ...expected });
    expect(loadUpdateState()).toEqual(state);
  });

  it('keeps "installed" when the restart itself fails', async () => {
    installHost({
      ...INSTALLS,
      [HOST_COMMANDS.processRestart]: { error: 'command_not_allowed' },
    });
    expect((await installUpdate(available)).installState).toBe('installed');
  });
});

describe('release listing settings', () => {
  it.each([
    ['torv2-v0.2.0', '0.2.0'],
    ['torv2-v', ''],
    ['v0.2.0', 'v0.2.0'],
    ['TORV2-v0.2.0', 'TORV2-v0.2.0'],
    ['torv2-vtorv2-v1', 'torv2-v1'],
  ])('tag %s is version %s', (tag, version) => {
    expect(versionOfTag(tag)).toBe(version);
  });

  it('builds the latest-release address with the names escaped', () => {
    expect(latestReleaseUrl({ api: 'https://api.example', owner: 'a b', repo: 'r/x' })).toBe(
      'https://api.example/repos/a%20b/r%2Fx/releases/latest',
    );
  });

  it('adds the token only when one is stored', async () => {
    await expect(releaseHeaders('application/vnd.github+json')).resolves.toEqual({
      accept: 'application/vnd.github+json',
    });
    sessionStorage.setItem(SESSION_KEYS.githubReleaseToken, 'tok');
    await expect(releaseHeaders('x')).resolves.toEqual({
      accept: 'x',
      authorization: 'Bearer tok',
    });
  });
});

// The order in which a stuck download is told: the card's own notice first,
// then the host's `download_stalled`, and only then the bridge's limit.
it('gives the host a stall limit past the card notice and within the bridge limit', () => {
  expect(HOST_DOWNLOAD_STALL_MS).toBeGreaterThan(STALL_AFTER_MS);
  const limit = callLimit(HOST_COMMANDS.updaterDownload, { timeout: HOST_DOWNLOAD_STALL_MS });
  expect(limit).toEqual({ kind: 'silence', ms: expect.any(Number) });
  expect(limit.ms).toBeGreaterThan(HOST_DOWNLOAD_STALL_MS);
});

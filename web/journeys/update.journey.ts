// The update card in the real app's window: the user presses "Buscar" with
// the pointer, the host's signed updater asks the update manifest (a
// loopback HTTPS server with the journey's own certificate authority, which
// the app trusts through --automation-ca-file) and the card shows what the
// manifest offers this build (the version host/CMakeLists.txt's project()
// states, as the host's build says).
//
// The card's texts tell who answered: the host's updater says "El updater
// firmado de Tavimek..." or the manifest's own notes, while the page's
// fallback (the code host's release listing, unreachable from here) would
// say something else after up to 20 s. So every wait below outlasts that
// limit: should the host's check fail, the journey shows the fallback's
// answer instead of stopping at "Buscando...".

import { randomBytes } from 'node:crypto';
import { expect, test } from '@playwright/test';
import type { WebElement } from 'selenium-webdriver';
import { appVersion } from '../tooling/app-version';
import { BRIDGE_EVENTS, HOST_COMMANDS } from '../src/bridge/contract';
import { AppWindow } from './app-window';
import { startManifestServer, type ManifestServer, type UpdateManifest } from './manifest-server';
import { allByRole, byRole, eventually, localStorageOf, waitForText } from './read';
import { makeTestCertificates, type TestCertificates } from './test-certificates';

const RUNNING_VERSION = appVersion();
const USER_AGENT = `tavimek-desktop-shell/${RUNNING_VERSION}`;
const HOST_NO_UPDATE = 'El updater firmado de Tavimek no encontro una version mas nueva.';
// The page's fallback gives up on the release listing after 20 s.
const ANSWER_TIMEOUT_MS = 30_000;

// The manifest key of this build (host/src/updater/platform_identity.h).
const ARCH: Record<string, string> = { x64: 'x86_64', arm64: 'aarch64' };
const PLATFORM = `linux-${ARCH[process.arch] ?? process.arch}`;

let certificates: TestCertificates;
let manifests: ManifestServer;
let app: AppWindow | undefined;

test.beforeAll(async () => {
  certificates = await makeTestCertificates();
  manifests = await startManifestServer(certificates);
});
test.afterAll(async () => {
  await manifests.close();
  await certificates.remove();
});
test.beforeEach(() => {
  manifests.requests.length = 0;
});
test.afterEach(async () => {
  await app?.close();
  app = undefined;
});

function release(version: string, notes?: string): UpdateManifest {
  const origin = new URL(manifests.endpoint).origin;
  return {
    version,
    ...(notes === undefined ? {} : { notes }),
    pub_date: '2026-12-15T09:30:00Z',
    platforms: {
      // Never downloaded here: installing is another journey's.
      [PLATFORM]: {
        url: `${origin}/tavimek-desktop-${version}.tar.gz`,
        signature: Buffer.from(`untrusted comment: signature of ${version}`).toString('base64'),
      },
    },
  };
}

async function openWithManifest(caFile = certificates.caFile): Promise<AppWindow> {
  app = await AppWindow.open({ updaterEndpoint: manifests.endpoint, caFile });
  return app;
}

const card = (window: AppWindow) => byRole(window, 'region', 'Actualizacion');
const button = (window: AppWindow, name: string, within: WebElement) =>
  byRole(window, 'button', name, within);

// The card as the user reads it, in order: its head (title, then the
// version offered or the state), its message, its two buttons. The driver's
// element text puts no separator between the card's grid and flex items.
const cardText = (head: string, message: string) =>
  new RegExp(`^Actualizacion\\s*${escape(head)}\\s*${escape(message)}\\s*Buscar\\s*Instalar$`);
const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

interface Case {
  name: string;
  manifest: () => UpdateManifest;
  head: string;
  message: string;
  installable: boolean;
  stored: object;
}

const NOTES = 'Turnos nuevos en Field Core y una Bitácora más rápida.';

const CASES: Case[] = [
  {
    name: 'no update when the manifest offers the running version',
    manifest: () => release(RUNNING_VERSION, 'Lo que ya corre.'),
    head: 'unavailable',
    message: HOST_NO_UPDATE,
    installable: false,
    stored: { installState: 'unavailable', latestVersion: null },
  },
  {
    name: 'no update when the manifest offers an older version',
    manifest: () => release('0.1.2'),
    head: 'unavailable',
    message: HOST_NO_UPDATE,
    installable: false,
    stored: { installState: 'unavailable', latestVersion: null },
  },
  {
    name: 'the newer version, its notes and the install action',
    manifest: () => release('0.2.0', NOTES),
    head: 'v0.2.0',
    message: NOTES,
    installable: true,
    stored: { installState: 'available', latestVersion: '0.2.0' },
  },
];

for (const row of CASES) {
  test(`the update card asks the signed manifest and shows ${row.name}`, async () => {
    manifests.manifest = row.manifest();
    const window = await openWithManifest();
    const updates = await card(window);
    await waitForText(
      updates,
      cardText('idle', 'Canal privado preparado. Agrega acceso GitHub si el repo sigue private.'),
    );
    // Nothing asks the manifest before the user does.
    expect(manifests.requests).toEqual([]);

    await window.click(await button(window, 'Buscar', updates));
    await waitForText(updates, cardText(row.head, row.message), ANSWER_TIMEOUT_MS);

    expect(await (await button(window, 'Instalar', updates)).isEnabled()).toBe(row.installable);
    // One request, from the host's own HTTP client, over TLS it verified
    // against the journey's authority.
    expect(manifests.requests.map(({ method, path }) => [method, path])).toEqual([
      ['GET', '/latest.json'],
    ]);
    expect(manifests.requests[0]!.headers['user-agent']).toBe(USER_AGENT);
    const stored = JSON.parse((await localStorageOf(window))['tavimek:updateRuntime'] ?? 'null');
    expect(stored).toMatchObject({
      currentVersion: RUNNING_VERSION,
      message: row.message,
      ...row.stored,
    });
  });
}

test('a manifest server the app was not told to trust is refused and offers nothing', async () => {
  manifests.manifest = release('0.2.0', NOTES);
  const otherAuthority = await makeTestCertificates();
  try {
    const window = await openWithManifest(otherAuthority.caFile);
    const updates = await card(window);
    await window.click(await button(window, 'Buscar', updates));
    // The host's client ends the handshake; what the card then says is the
    // page's fallback, the release listing, whose answer depends on the
    // machine's network: only that the check ended is waited for.
    await eventually(async () => (manifests.failedHandshakes > 0 ? true : undefined));
    const shown = await eventually(
      async () => {
        const text = await updates.getText();
        return /Buscando release publicado/.test(text) ? undefined : text;
      },
      ANSWER_TIMEOUT_MS,
      'the check to end',
    );
    expect(shown).not.toContain(NOTES);
    expect(shown).not.toContain('v0.2.0');
    expect(manifests.requests).toEqual([]);
  } finally {
    await otherAuthority.remove();
  }
});

// Watches the page's bridge traffic for the updater's checks: each check's
// request id as the page sends it, then its answer as the host's relay
// delivers it. Only listens: nothing is sent or changed.
const WATCH_CHECKS = `
  const watched = { ids: [], answers: [] };
  window.__journeyUpdateChecks = watched;
  document.addEventListener(${JSON.stringify(BRIDGE_EVENTS.request)}, (event) => {
    const request = JSON.parse(event.detail);
    if (request.cmd === ${JSON.stringify(HOST_COMMANDS.updaterCheck)}) watched.ids.push(request.id);
  });
  document.addEventListener(${JSON.stringify(BRIDGE_EVENTS.response)}, (event) => {
    const response = JSON.parse(event.detail);
    if (watched.ids.includes(response.id)) watched.answers.push(response);
  });`;

interface WatchedChecks {
  ids: number[];
  answers: { id: number; ok: boolean; value?: unknown }[];
}

test('a slow first check that answers last does not replace the newer check on the card', async () => {
  manifests.manifest = release('0.2.0', NOTES);
  const window = await openWithManifest();
  await window.driver.executeScript(WATCH_CHECKS);
  const updates = await card(window);
  const search = await button(window, 'Buscar', updates);

  // The first check's manifest request is held on the server.
  const first = manifests.holdNext();
  await window.click(search);
  await first.arrived;
  await waitForText(updates, cardText('checking', 'Buscando release publicado...'));

  // The user asks again; this check is answered at once and shows.
  await window.click(search);
  await waitForText(updates, cardText('v0.2.0', NOTES), ANSWER_TIMEOUT_MS);

  // The first answer (an older manifest: nothing newer) lands last.
  first.release(release(RUNNING_VERSION));
  const checks = await eventually(async () => {
    const seen = await window.driver.executeScript<WatchedChecks>(
      'return window.__journeyUpdateChecks;',
    );
    return seen.answers.length === 2 ? seen : undefined;
  }, ANSWER_TIMEOUT_MS);
  // The losing order really happened: the newer check was answered first.
  expect(checks.answers.map((answer) => answer.id)).toEqual([checks.ids[1], checks.ids[0]]);
  expect(checks.answers[1]).toMatchObject({ ok: true, value: null });

  // The page has taken that answer in (its handling ends within the
  // response's own task): the card still offers the newer check's version.
  await waitForText(updates, cardText('v0.2.0', NOTES));
  expect(await (await button(window, 'Instalar', updates)).isEnabled()).toBe(true);
  expect(manifests.requests.map(({ path }) => path)).toEqual(['/latest.json', '/latest.json']);
  // And what the next start shows first says the same as the card.
  const stored = JSON.parse((await localStorageOf(window))['tavimek:updateRuntime'] ?? 'null');
  expect(stored).toMatchObject({ installState: 'available', latestVersion: '0.2.0' });
});

test('installing shows the download as it arrives and installs nothing its key did not sign', async () => {
  // Two megabytes, the first half sent at once and the rest held back, so
  // that the card can be read while the host's download runs. The archive's
  // name is the one `release` puts in the manifest.
  const size = 2_000_000;
  const archive = manifests.holdArchive(
    '/tavimek-desktop-0.2.0.tar.gz',
    randomBytes(size),
    size / 2,
  );
  manifests.manifest = release('0.2.0', NOTES);
  const window = await openWithManifest();
  const updates = await card(window);
  await window.click(await button(window, 'Buscar', updates));
  await waitForText(updates, cardText('v0.2.0', NOTES), ANSWER_TIMEOUT_MS);

  await window.click(await button(window, 'Instalar', updates));
  await archive.reachedHold;
  const bar = await byRole(window, 'progressbar', 'Progreso de la actualizacion', updates);
  await eventually(
    async () => ((await bar.getAttribute('aria-valuenow')) === '50' ? true : undefined),
    ANSWER_TIMEOUT_MS,
    'half of the archive on the progress bar',
  );
  const shown = await updates.getText();
  expect(shown).toContain('Descargando 50 %');
  expect(shown).toContain('1.0 de 2.0 MB');

  // The rest arrives; the archive carries no signature of this build's key,
  // so the host refuses it and the card says why, with the bar gone.
  archive.release();
  const failed = await waitForText(
    updates,
    /no se instaló nada\. \(signature_[a-z_]+\)/,
    ANSWER_TIMEOUT_MS,
  );
  expect(failed).not.toContain('Descargando');
  expect(await allByRole(window, 'progressbar', undefined, updates)).toEqual([]);
  expect(manifests.requests.map(({ path }) => path)).toEqual([
    '/latest.json',
    '/latest.json',
    '/tavimek-desktop-0.2.0.tar.gz',
  ]);
  const stored = JSON.parse((await localStorageOf(window))['tavimek:updateRuntime'] ?? 'null');
  expect(stored).toMatchObject({ installState: 'error', latestVersion: '0.2.0' });
});

// Check and installation behind the update card.
//
// The check asks the host's signed updater first and, when that cannot
// answer (plain browser, network, manifest or settings trouble), the code
// host's release listing. Installation always goes through the host, which
// verifies the signature before touching the installed application. Both
// always resolve with an update state that has been stored; neither throws.
import { loadProcess, loadUpdater } from '../bridge/loader';
import type { Update } from '../bridge/updater';
import { latestReleaseUrl, releaseHeaders, releaseListing, versionOfTag } from './release-listing';
import type { UpdateState } from './update-state';
import { CURRENT_VERSION, saveUpdateState } from './update-state';

export type CheckForUpdates = (currentVersion: string) => Promise<UpdateState>;
export type InstallUpdate = (state: UpdateState) => Promise<UpdateState>;

/** Time limit of the host's check, in milliseconds. */
export const HOST_CHECK_TIMEOUT_MS = 20000;
/** Time limit of the host's download and installation, in milliseconds. */
export const HOST_INSTALL_TIMEOUT_MS = 120000;

export const MESSAGES = Object.freeze({
  hostNoUpdate: 'El updater firmado de Tavimek no encontro una version mas nueva.',
  listingNoUpdate: 'No hay un release mas nuevo publicado.',
  privateRepoHint: 'Repo privado: agrega token GitHub en Ajustes para buscar updates.',
  checkFailed: 'update_check_failed',
  installing: 'Descargando e instalando update firmado...',
  nothingToInstall: 'No hay update instalable en el canal configurado.',
  installed: 'Update instalado; relanzando Tavimek.',
  installFailed: 'update_install_failed',
});

const OCTET_STREAM = 'application/octet-stream';
const GITHUB_JSON = 'application/vnd.github+json';

// The message of a failure: an Error's own text; host commands reject with
// bare strings, which read as the fallback instead.
const failureMessage = (error: unknown, fallback: string) =>
  error instanceof Error && error.message ? error.message : fallback;

async function hostCheck(headers: Record<string, string>): Promise<Update | null> {
  const { check } = await loadUpdater();
  return check({ headers, timeout: HOST_CHECK_TIMEOUT_MS });
}

async function listedState(currentVersion: string, lastCheckedAt: string): Promise<UpdateState> {
  const response = await fetch(latestReleaseUrl(releaseListing()), {
    headers: await releaseHeaders(GITHUB_JSON),
  });
  if (!response.ok) throw new Error(`github_release_status_${response.status}`);
  const body: unknown = await response.json();
  const tag =
    typeof body === 'object' &&
    body !== null &&
    typeof (body as { tag_name?: unknown }).tag_name === 'string'
      ? (body as { tag_name: string }).tag_name
      : null;
  const version = tag === null ? null : versionOfTag(tag);
  const available = version !== null && version !== '' && version !== currentVersion;
  return {
    currentVersion,
    installState: available ? 'available' : 'unavailable',
    lastCheckedAt,
    latestVersion: version,
    message: available
      ? `Release ${tag} disponible para instalar desde GitHub.`
      : MESSAGES.listingNoUpdate,
  };
}

export const checkForUpdates: CheckForUpdates = async (currentVersion = CURRENT_VERSION) => {
  const lastCheckedAt = new Date().toISOString();
  try {
    const update = await hostCheck(await releaseHeaders(OCTET_STREAM));
    return saveUpdateState(
      update
        ? {
            currentVersion,
            installState: 'available',
            lastCheckedAt,
            latestVersion: update.version,
            message: update.body?.trim()
              ? update.body
              : `Version ${update.version} lista para descargar e instalar.`,
          }
        : {
            currentVersion,
            installState: 'unavailable',
            lastCheckedAt,
            latestVersion: null,
            message: MESSAGES.hostNoUpdate,
          },
    );
  } catch {
    // The host could not answer: ask the release listing instead.
  }
  try {
    return saveUpdateState(await listedState(currentVersion, lastCheckedAt));
  } catch (error) {
    const message = failureMessage(error, MESSAGES.checkFailed);
    return saveUpdateState({
      currentVersion,
      installState: 'error',
      lastCheckedAt,
      latestVersion: null,
      message: message.includes('github_release_status_404') ? MESSAGES.privateRepoHint : message,
    });
  }
};

export const installUpdate: InstallUpdate = async (state) => {
  const installing = saveUpdateState({
    ...state,
    installState: 'installing',
    message: MESSAGES.installing,
  });
  try {
    // One set of headers serves the check and the download.
    const headers = await releaseHeaders(OCTET_STREAM);
    const update = await hostCheck(headers);
    if (!update) {
      return saveUpdateState({
        ...installing,
        installState: 'unavailable',
        message: MESSAGES.nothingToInstall,
      });
    }
    await update.downloadAndInstall(undefined, {
      headers,
      timeout: HOST_INSTALL_TIMEOUT_MS,
    });
    const installed = saveUpdateState({
      ...installing,
      installState: 'installed',
      latestVersion: update.version,
      message: MESSAGES.installed,
    });
    // Ends this page when the host restarts; the stored state is what the
    // new start shows first. A restart that fails leaves the update
    // installed all the same: it runs from the next start.
    try {
      const { relaunch } = await loadProcess();
      await relaunch();
    } catch {
      // Keep "installed".
    }
    return installed;
  } catch (error) {
    return saveUpdateState({
      ...installing,
      installState: 'error',
      message: failureMessage(error, MESSAGES.installFailed),
    });
  }
};

// Check and installation behind the update card.
//
// The check asks the host's signed updater first and, when that cannot
// answer (plain browser, network, manifest or settings trouble), the code
// host's release listing. Installation always goes through the host, which
// verifies the signature before touching the installed application. Both
// always resolve with an update state that has been stored; neither throws.
//
// Failure texts in the stored `message` are the page's own (./update-failures):
// a Spanish sentence with the code in parentheses for a known code, the
// private-repository hint for a listing's 404, "github_release_status_" +
// status for its other statuses, "update_install_failed:" + an unknown
// code. The host's and the engine's English texts are never stored.
import { loadProcess, loadUpdater } from '../bridge/loader';
import type { Update } from '../bridge/updater';
import type { InstallProgress } from './install-progress';
import { afterDownloadEvent, DOWNLOAD_STARTING } from './install-progress';
import { latestReleaseUrl, releaseHeaders, releaseListing, versionOfTag } from './release-listing';
import type { Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';
import { isSuccessStatus, timedRequest } from '../outcome/timed-request';
import { toFailure } from '../outcome/to-failure';
import type { UpdateState } from './update-state';
import { CURRENT_VERSION, saveUpdateState } from './update-state';
import {
  CHECK_FAILED,
  checkFailureText,
  INSTALL_FAILED,
  installFailureText,
  LISTING_CODES,
  PRIVATE_REPO_HINT,
} from './update-failures';

export type CheckForUpdates = (currentVersion: string) => Promise<UpdateState>;
/** Hears how far an installation has got; see install-progress.ts. */
export type ReportProgress = (progress: InstallProgress) => void;
export type InstallUpdate = (state: UpdateState, report?: ReportProgress) => Promise<UpdateState>;

/** Time limit of the host's check, in milliseconds. */
export const HOST_CHECK_TIMEOUT_MS = 20000;
/**
 * The host's download fails with `download_stalled` once no byte has come
 * for this long; a slow download that keeps moving runs as long as it needs.
 * Four times the card's STALL_AFTER_MS (15 s): the card first says that the
 * download is not moving, and a line that only pauses (a congested mobile
 * link, a proxy that buffers) has a minute to come back before the host
 * gives up.
 */
export const HOST_DOWNLOAD_STALL_MS = 60000;
/** Time limit of the release listing's answer, body included, in milliseconds. */
export const RELEASE_LISTING_TIMEOUT_MS = 20000;

/** The prefix of the release listing's failure codes. */
const LISTING_PREFIX = 'github_release';

/** The release listing did not answer in time. */
export const RELEASE_LISTING_TIMEOUT = LISTING_CODES.timeout;

export interface CheckLimits {
  /** Overrides RELEASE_LISTING_TIMEOUT_MS. */
  readonly listingTimeoutMs?: number;
}

export const MESSAGES = Object.freeze({
  hostNoUpdate: 'El updater firmado de Tavimek no encontro una version mas nueva.',
  listingNoUpdate: 'No hay un release mas nuevo publicado.',
  privateRepoHint: PRIVATE_REPO_HINT,
  checkFailed: CHECK_FAILED,
  installing: 'Descargando e instalando update firmado...',
  nothingToInstall: 'No hay update instalable en el canal configurado.',
  installed: 'Update instalado; relanzando Tavimek.',
  installFailed: INSTALL_FAILED,
});

const OCTET_STREAM = 'application/octet-stream';
const GITHUB_JSON = 'application/vnd.github+json';

async function hostCheck(headers: Record<string, string>): Promise<Update | null> {
  const { check } = await loadUpdater();
  return check({ headers, timeout: HOST_CHECK_TIMEOUT_MS });
}

// The newest release's JSON, bounded like every request of the page: a
// listing that never answers (a captive portal, a stalled proxy) must end
// the check as failed rather than leave the card "checking" for good.
// Fails with one of LISTING_CODES. The code host answers a renamed
// repository with a redirect to its new address, so this request, unlike
// the others, follows one; the engine drops the token on a redirect to
// another origin.
async function fetchLatestRelease(timeoutMs: number): Promise<Outcome<unknown>> {
  const answer = await timedRequest(
    latestReleaseUrl(releaseListing()),
    { method: 'GET', headers: await releaseHeaders(GITHUB_JSON) },
    { prefix: LISTING_PREFIX, timeoutMs, redirect: 'follow', skipFailureBody: true },
  );
  if (!answer.ok) return answer;
  const { status, json } = answer.value;
  if (!isSuccessStatus(status))
    return failure(`${LISTING_CODES.statusPrefix}${status}`, undefined, status);
  return json.kind === 'json'
    ? success(json.value)
    : failure(LISTING_CODES.invalidJson, undefined, status);
}

async function listedState(
  currentVersion: string,
  lastCheckedAt: string,
  timeoutMs: number,
): Promise<Outcome<UpdateState>> {
  const listed = await fetchLatestRelease(timeoutMs);
  if (!listed.ok) return listed;
  const body = listed.value;
  const tag =
    typeof body === 'object' &&
    body !== null &&
    typeof (body as { tag_name?: unknown }).tag_name === 'string'
      ? (body as { tag_name: string }).tag_name
      : null;
  const version = tag === null ? null : versionOfTag(tag);
  const available = version !== null && version !== '' && version !== currentVersion;
  return success({
    currentVersion,
    installState: available ? 'available' : 'unavailable',
    lastCheckedAt,
    latestVersion: version,
    message: available
      ? `Release ${tag} disponible para instalar desde GitHub.`
      : MESSAGES.listingNoUpdate,
  });
}

export async function checkForUpdates(
  currentVersion = CURRENT_VERSION,
  limits: CheckLimits = {},
): Promise<UpdateState> {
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
  const timeoutMs = limits.listingTimeoutMs ?? RELEASE_LISTING_TIMEOUT_MS;
  const listed = await listedState(currentVersion, lastCheckedAt, timeoutMs);
  if (listed.ok) return saveUpdateState(listed.value);
  return saveUpdateState({
    currentVersion,
    installState: 'error',
    lastCheckedAt,
    latestVersion: null,
    message: checkFailureText(listed),
  });
}

export const installUpdate: InstallUpdate = async (state, report = () => {}) => {
  const installing = saveUpdateState({
    ...state,
    installState: 'installing',
    message: MESSAGES.installing,
  });
  let progress = DOWNLOAD_STARTING;
  const show = (next: InstallProgress) => {
    progress = next;
    report(next);
  };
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
    // The download answers once the archive's signature has been checked;
    // only then is anything installed.
    show(DOWNLOAD_STARTING);
    await update.download((event) => show(afterDownloadEvent(progress, event)), {
      headers,
      timeout: HOST_DOWNLOAD_STALL_MS,
    });
    show({ ...progress, phase: 'installing', stalled: false });
    await update.install();
    const installed = saveUpdateState({
      ...installing,
      installState: 'installed',
      latestVersion: update.version,
      message: MESSAGES.installed,
    });
    // Ends this page when the host restarts; the stored state is what the
    // new start shows first. A restart that fails leaves the update
    // installed all the same: it runs from the next start.
    show({ ...progress, phase: 'restarting' });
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
      message: installFailureText(toFailure(error, INSTALL_FAILED)),
    });
  }
};

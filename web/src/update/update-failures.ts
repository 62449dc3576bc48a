// What the update card says when a check or an installation fails, in the
// page's own Spanish: the host's texts are English and written for a log,
// so none of them is shown or stored.
//
// The host's updater and the bridge reject with a failure (../outcome/outcome)
// whose code is a snake_case code of contract/bridge.json and whose detail is
// English for the log; older callers may still hand over the text
// "code: detail" or the code alone. Only the code is read. A known code reads as its sentence followed by the code in
// parentheses (what support asks for); an unknown one as
// "update_install_failed:" + the code; a failure with no code at all (an
// Error of the page's own, a text that does not start with a code) as
// "update_install_failed". Pure; never throws.
import { BRIDGE_ERRORS } from '../bridge/contract';
import { isFailure } from '../outcome/outcome';
import { failureSentence, SERVICE_NAMES } from '../status/service-failures';

export const INSTALL_FAILED = 'update_install_failed';
export const CHECK_FAILED = 'update_check_failed';

const NOTHING_INSTALLED = 'no se instaló nada';
const BAD_SIGNATURE = `La firma del update no es válida; ${NOTHING_INSTALLED}.`;
const BAD_KEY = `La llave pública del updater de esta versión no sirve para verificar; ${NOTHING_INSTALLED}.`;
const BAD_ARCHIVE = `El archivo del update está dañado o no es un paquete válido; ${NOTHING_INSTALLED}.`;
const BAD_MANIFEST =
  'El canal de updates publicó un manifiesto que no se puede leer; intenta más tarde.';
const NO_CHANNEL = 'Esta versión no tiene un canal de updates seguro configurado.';
const RETRY = 'El updater no pudo responder; intenta de nuevo.';

// Code → sentence. The updater's codes (contract/bridge.json), the bridge's own
// and the page's updater module's.
const SENTENCES: Readonly<Record<string, string>> = Object.freeze({
  // The bridge.
  [BRIDGE_ERRORS.bridgeUnavailable]:
    'Las actualizaciones se instalan solo desde Tavimek Desktop, no desde el navegador.',
  [BRIDGE_ERRORS.bridgeTimeout]: 'El updater dejó de responder; intenta de nuevo.',
  [BRIDGE_ERRORS.bridgeMalformedAnswer]: RETRY,
  [BRIDGE_ERRORS.commandNotAllowed]: 'Esta ventana no tiene permiso para actualizar Tavimek.',
  [BRIDGE_ERRORS.unknownCommand]: RETRY,
  [BRIDGE_ERRORS.invalidArguments]: RETRY,
  [BRIDGE_ERRORS.commandFailed]: RETRY,
  [BRIDGE_ERRORS.malformedMessage]: RETRY,
  [BRIDGE_ERRORS.messageTooLarge]: RETRY,
  [BRIDGE_ERRORS.bridgeKeyMismatch]: RETRY,
  [BRIDGE_ERRORS.originNotAllowed]: 'Esta ventana no tiene permiso para actualizar Tavimek.',
  invalid_response: RETRY,
  // Download.
  download_failed: 'No se pudo descargar el update; revisa la conexión e intenta de nuevo.',
  download_status:
    'El servidor de releases no entregó el archivo del update; revisa el token GitHub en Ajustes.',
  download_stalled:
    'La descarga del update dejó de avanzar y se canceló; revisa la conexión e intenta de nuevo.',
  download_save_failed: `No se pudo guardar la descarga del update; ${NOTHING_INSTALLED}.`,
  archive_too_large: `El archivo del update es más grande de lo permitido; ${NOTHING_INSTALLED}.`,
  transfer_stopped: `La descarga del update se detuvo; ${NOTHING_INSTALLED}.`,
  http_client_unavailable:
    'El updater no pudo preparar la descarga; reinicia Tavimek e intenta de nuevo.',
  http_header_invalid: 'El token GitHub guardado no se puede enviar; vuelve a cargarlo en Ajustes.',
  // Signature.
  signature_mismatch: `El archivo del update no coincide con su firma; ${NOTHING_INSTALLED}.`,
  signature_key_mismatch: `El update está firmado con otra llave; ${NOTHING_INSTALLED}.`,
  signature_comment_mismatch: `La firma del update fue alterada; ${NOTHING_INSTALLED}.`,
  signature_malformed: BAD_SIGNATURE,
  signature_undecodable: BAD_SIGNATURE,
  signature_unsupported: BAD_SIGNATURE,
  signature_library_unavailable: `No se pudo verificar la firma del update; ${NOTHING_INSTALLED}.`,
  public_key_malformed: BAD_KEY,
  public_key_undecodable: BAD_KEY,
  public_key_unsupported: BAD_KEY,
  // Archive.
  archive_unreadable: BAD_ARCHIVE,
  archive_not_gzip_tar: BAD_ARCHIVE,
  archive_empty: BAD_ARCHIVE,
  archive_unsafe_entry: `El archivo del update trae rutas fuera de la aplicación; ${NOTHING_INSTALLED}.`,
  archive_unpack_failed: `No se pudo desempacar el update; revisa el espacio en disco. ${capitalised(NOTHING_INSTALLED)}.`,
  // Installation.
  bundle_not_found: `No se encontró la aplicación instalada para reemplazarla; ${NOTHING_INSTALLED}.`,
  install_folder_failed: `No se pudo preparar la carpeta del update; ${NOTHING_INSTALLED}.`,
  install_move_failed:
    'No se pudo poner la nueva versión en su lugar; la versión actual sigue instalada.',
  install_move_refused:
    'Sin el permiso de administrador no se puede reemplazar la aplicación; la versión actual sigue instalada.',
  install_restore_failed:
    'La instalación falló y la versión anterior no se pudo restaurar; reinstala Tavimek.',
  update_managed_by_package:
    'Esta instalación se actualiza con el gestor de paquetes del sistema, no desde aquí.',
  update_not_downloaded: 'El update no terminó de descargarse; busca e instala de nuevo.',
  update_unknown_rid: 'El update ya no está pendiente; busca de nuevo.',
  updater_shutting_down: `Tavimek se estaba cerrando; ${NOTHING_INSTALLED}.`,
  // The check that runs again before installing.
  updater_no_endpoints: NO_CHANNEL,
  updater_endpoint_insecure: NO_CHANNEL,
  current_version_invalid: 'Esta versión no puede compararse con el canal de updates.',
  no_valid_release: BAD_MANIFEST,
  manifest_not_json: BAD_MANIFEST,
  manifest_not_object: BAD_MANIFEST,
  manifest_field_missing: BAD_MANIFEST,
  manifest_field_invalid: BAD_MANIFEST,
  manifest_too_large: BAD_MANIFEST,
  manifest_platform_missing: 'El release publicado no trae una versión para este sistema.',
});

function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** The codes that read as a sentence. */
export const KNOWN_UPDATE_CODES: readonly string[] = Object.freeze(Object.keys(SENTENCES));

const CODE = /^[a-z][a-z0-9_]*$/;

/** The code of a host rejection (a failure, "code: detail" or "code"), or null. */
export function rejectionCode(error: unknown): string | null {
  if (isFailure(error)) return CODE.test(error.code) ? error.code : null;
  if (typeof error !== 'string') return null;
  const colon = error.indexOf(':');
  const code = (colon < 0 ? error : error.slice(0, colon)).trim();
  return CODE.test(code) ? code : null;
}

/** What the card shows and stores for a failed installation. */
export function installFailureText(error: unknown): string {
  const code = rejectionCode(error);
  if (code === null || code === INSTALL_FAILED) return INSTALL_FAILED;
  const sentence = SENTENCES[code];
  return sentence ? `${sentence} (${code})` : `${INSTALL_FAILED}:${code}`;
}

/** Failure codes of the release listing (the check's fallback). */
export const LISTING_CODES = Object.freeze({
  timeout: 'github_release_timeout',
  unreachable: 'github_release_unreachable',
  invalidJson: 'github_release_invalid_json',
  statusPrefix: 'github_release_status_',
});

export const PRIVATE_REPO_HINT =
  'Repo privado: agrega token GitHub en Ajustes para buscar updates.';

/**
 * What the card shows and stores when the host's check and the release
 * listing both failed, from the listing's code: the private-repository hint
 * for a 404 (what the code host answers for a private repository without a
 * valid token), the status code for any other status, a sentence for a
 * listing that did not answer in time, could not be reached or did not
 * answer JSON, and "update_check_failed" otherwise.
 */
export function checkFailureText(code: string | null): string {
  const releases = SERVICE_NAMES.releases;
  switch (code) {
    case null:
      return CHECK_FAILED;
    case LISTING_CODES.timeout:
      return `${failureSentence(releases, 'timeout')} (${code})`;
    case LISTING_CODES.unreachable:
      return `${failureSentence(releases, 'unreachable')} (${code})`;
    case LISTING_CODES.invalidJson:
      return `El listado de releases de GitHub no respondió con un release legible; intenta más tarde. (${code})`;
    default:
      if (code === `${LISTING_CODES.statusPrefix}404`) return PRIVATE_REPO_HINT;
      return code.startsWith(LISTING_CODES.statusPrefix) ? code : CHECK_FAILED;
  }
}

// The update card's sentences for the codes of the host's updater, of the
// bridge and of the page's updater module, in the page's own Spanish: the
// host's texts are English and written for a log, so none of them is shown
// or stored. Data only; ../outcome/failure-text reads them.
import { BRIDGE_ERRORS } from '../bridge/contract';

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
export const UPDATE_SENTENCES: Readonly<Record<string, string>> = Object.freeze({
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

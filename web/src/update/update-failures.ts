// What the update card says when a check or an installation fails, in the
// page's own Spanish (../outcome/failure-text): the host's texts are English
// and written for a log, so none of them is shown or stored.
//
// The host's updater and the bridge fail with "code: detail" (a snake_case
// code, then ": " and an English detail) or with the code alone. Only the
// code is read. A known code reads as its sentence followed by the code in
// parentheses (what support asks for); an unknown one as
// "update_install_failed:" + the code; a failure with no code at all (an
// Error of the page's own, a text that does not start with a code) as
// "update_install_failed". Pure; never throws.
import { failureText, LISTING_CODES } from '../outcome/failure-text';
import type { Failure } from '../outcome/outcome';

export { LISTING_CODES };

export const INSTALL_FAILED = 'update_install_failed';
export const CHECK_FAILED = 'update_check_failed';

const CODE = /^[a-z][a-z0-9_]*$/;

/** The code in front of a host's failure code ("code: detail" or "code"), or null. */
export function rejectionCode(code: unknown): string | null {
  if (typeof code !== 'string') return null;
  const colon = code.indexOf(':');
  const head = (colon < 0 ? code : code.slice(0, colon)).trim();
  return CODE.test(head) ? head : null;
}

/** What the card shows and stores for a failed installation. */
export function installFailureText(failure: Pick<Failure, 'code'>): string {
  const code = rejectionCode(failure.code);
  if (code === null || code === INSTALL_FAILED) return INSTALL_FAILED;
  return failureText({ code }, (unknown) => `${INSTALL_FAILED}:${unknown}`);
}

export const PRIVATE_REPO_HINT =
  'Repo privado: agrega token GitHub en Ajustes para buscar updates.';

/**
 * What the card shows and stores when the host's check and the release
 * listing both failed, from the listing's failure: the private-repository
 * hint for a 404 (what the code host answers for a private repository
 * without a valid token), the status code for any other status, a sentence
 * for a listing that did not answer in time, could not be reached or did not
 * answer JSON, and "update_check_failed" otherwise.
 */
export function checkFailureText(failure: Pick<Failure, 'code'> | null): string {
  if (failure === null) return CHECK_FAILED;
  const { code } = failure;
  if (code === `${LISTING_CODES.statusPrefix}404`) return PRIVATE_REPO_HINT;
  if (code.startsWith(LISTING_CODES.statusPrefix)) return code;
  const listing = code.startsWith('github_release_');
  return listing ? failureText(failure, () => CHECK_FAILED) : CHECK_FAILED;
}

// @vitest-environment node
// Every code the host's updater can reject with reads as a sentence of the
// page's own. The codes are read from the contract, so a code added there
// without a sentence here fails this test.
import { describe, expect, it } from 'vitest';
import { BRIDGE_ERRORS, UPDATER_ERRORS } from '../bridge/contract';
import { failure } from '../outcome/outcome';
import { toFailure } from '../outcome/to-failure';
import { INSTALL_FAILED, installFailureText, rejectionCode } from './update-failures';

function updaterCodes(): string[] {
  return Object.values(UPDATER_ERRORS).sort();
}

const EVERY_CODE = [
  ...new Set([
    ...updaterCodes(),
    // Failures of the download and the signature check the host reports too.
    'archive_too_large',
    'download_stalled',
    'signature_mismatch',
    BRIDGE_ERRORS.bridgeUnavailable,
    BRIDGE_ERRORS.bridgeTimeout,
    BRIDGE_ERRORS.bridgeMalformedAnswer,
  ]),
];

describe('installFailureText', () => {
  it('finds the updater codes in the contract', () => {
    expect(EVERY_CODE).toEqual(
      expect.arrayContaining(['download_failed', 'download_status', 'archive_unreadable']),
    );
  });

  it.each(EVERY_CODE)(
    '%s reads as a Spanish sentence with its code, without the detail',
    (code) => {
      const detail = 'Download request failed with status: 404 Not Found';
      // The bridge's bare rejection and its Failure shape read alike.
      for (const rejection of [code, `${code}: ${detail}`, failure(code, detail)]) {
        const text = installFailureText(toFailure(rejection, INSTALL_FAILED));
        expect(text).toMatch(new RegExp(`^[A-ZÁÉÍÓÚ][^()]+\\. \\(${code}\\)$`));
        expect(text).not.toContain('Download');
      }
    },
  );

  it.each<[string, unknown, string]>([
    ['an unknown code', 'some_code: Something broke', 'update_install_failed:some_code'],
    ['an unknown bare code', 'some_code', 'update_install_failed:some_code'],
    ['an unknown code as a failure', failure('some_code', 'x'), 'update_install_failed:some_code'],
    ['an English sentence', 'Download request failed with status: 404', 'update_install_failed'],
    ['the old wrapped form', 'update_install_failed:Download failed', 'update_install_failed'],
    [
      'an Error of the page',
      new Error('Failed to fetch dynamically imported module'),
      'update_install_failed',
    ],
    ['nothing', undefined, 'update_install_failed'],
  ])('%s keeps only update_install_failed and a code', (_case, rejection, expected) => {
    expect(installFailureText(toFailure(rejection, INSTALL_FAILED))).toBe(expected);
  });
});

describe('rejectionCode', () => {
  it.each<[unknown, string | null]>([
    ['download_status: Download request failed with status: 404', 'download_status'],
    ['bridge_timeout', 'bridge_timeout'],
    [' archive_empty : x', 'archive_empty'],
    ['Not a code: at all', null],
    ['', null],
    [42, null],
  ])('%j → %j', (rejection, code) => {
    expect(rejectionCode(rejection)).toBe(code);
  });
});

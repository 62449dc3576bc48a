// The page's own bridge client for the test pages. The probe and updater
// pages import this one module ("/bridge.js"); the build bundles it from the
// page's sources, so a test page speaks the bridge exactly as the app does
// and takes every name from the contract.
export { invoke, openChannel, windowMetadata } from '../../../web/src/bridge/core';
export { check } from '../../../web/src/bridge/updater';
export { relaunch } from '../../../web/src/bridge/process';
export { BRIDGE_EVENTS, HOST_COMMANDS, OWN_COMMANDS } from '../../../web/src/bridge/contract';
import { isFailure } from '../../../web/src/outcome/outcome';
import contract from '../../../contract/bridge.json' with { type: 'json' };

/** The host's own names (script world, message handler, relay global), which the page never needs. */
export const HOST_NAMES = Object.freeze(contract.names);

/**
 * A command's outcome as data, for a report: `{ok, value}` or `{ok, error}`,
 * the error as the text "code: detail" (or the code alone) that the host's
 * tests compare.
 */
export function settle(promise: Promise<unknown>) {
  return promise.then(
    (value) => ({ ok: true, value }),
    (error: unknown) => ({ ok: false, error: reportText(error) }),
  );
}

function reportText(error: unknown): string {
  if (!isFailure(error)) return String(error);
  return error.detail === undefined ? error.code : `${error.code}: ${error.detail}`;
}

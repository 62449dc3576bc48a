// How long the page waits for each host command before the call ends with
// `bridge_timeout`. Every call ends: a host that drops an answer (a relay
// restarted under the page, a keychain daemon that never replies) must not
// leave a button busy for good. A late answer after the limit is dropped.
//
// Two kinds of limit: a total one for commands that answer once, and a
// silence limit for the downloads, which may rightly run for many minutes on
// a slow line but send a progress message on their channel (the argument
// the contract names for it) for every chunk: the limit is the longest wait between two
// signs of life, not the length of the whole download. Pure; never throws.
import { HOST_COMMANDS, OWN_COMMANDS } from './contract';

export type CallLimit =
  /** The call must be answered within `ms`. */
  | { readonly kind: 'total'; readonly ms: number }
  /** The call fails after `ms` without an answer or a message on its channel. */
  | { readonly kind: 'silence'; readonly ms: number };

/**
 * The host's own in-memory commands (application name and version, restart,
 * link opening) answer in milliseconds; the limit only catches an answer that
 * was lost.
 */
export const HOST_ANSWER_MS = 10_000;

/**
 * The session secret commands may wait for the keychain to be unlocked: the
 * Secret Service then shows a password prompt and answers only once a person
 * has typed it. Half a minute covers that; a value written after the page
 * gave up still lands in the keychain, as the host finishes the write.
 */
export const KEYCHAIN_ANSWER_MS = 30_000;

/**
 * Installing replaces the application's files and may wait for an
 * administrator's password; a person may take minutes over that.
 */
export const INSTALL_ANSWER_MS = 600_000;

/**
 * Added to the time limit the page hands to the host's updater itself
 * (`timeout`), so that the host's own, more telling failure arrives first.
 */
export const UPDATER_GRACE_MS = 10_000;

/** The check's and the download's host limit when the caller gave none. */
export const UPDATER_DEFAULT_TIMEOUT_MS = 120_000;

const KEYCHAIN_COMMANDS: ReadonlySet<string> = new Set(Object.values(OWN_COMMANDS));

function hostTimeout(args: Record<string, unknown>): number {
  const { timeout } = args;
  return typeof timeout === 'number' && Number.isFinite(timeout) && timeout > 0
    ? timeout
    : UPDATER_DEFAULT_TIMEOUT_MS;
}

/** The limit of one call of `cmd` with `args`. */
export function callLimit(cmd: string, args: Record<string, unknown>): CallLimit {
  if (KEYCHAIN_COMMANDS.has(cmd)) return { kind: 'total', ms: KEYCHAIN_ANSWER_MS };
  switch (cmd) {
    case HOST_COMMANDS.updaterCheck:
      return { kind: 'total', ms: hostTimeout(args) + UPDATER_GRACE_MS };
    // The host's `timeout` is its own stall limit: no byte for that long
    // fails the download. Verifying the signature after the last byte
    // takes a moment more.
    case HOST_COMMANDS.updaterDownload:
      return { kind: 'silence', ms: hostTimeout(args) + UPDATER_GRACE_MS };
    // After the last byte this one goes on to install without a message.
    case HOST_COMMANDS.updaterDownloadAndInstall:
      return { kind: 'silence', ms: hostTimeout(args) + INSTALL_ANSWER_MS };
    case HOST_COMMANDS.updaterInstall:
      return { kind: 'total', ms: INSTALL_ANSWER_MS };
    default:
      return { kind: 'total', ms: HOST_ANSWER_MS };
  }
}

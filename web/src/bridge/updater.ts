// Application updates, carried out by the host's updater service.
//
// `check` asks the host for a newer signed release; the update it returns can
// then be downloaded, verified and installed by the host. Everything rejects
// with a plain error string, like every host command.

import { HOST_COMMANDS } from './contract';
import { invoke, openChannel } from './core';

/** One download event, as the host sends it to the page's channel. */
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export interface CheckOptions {
  /** Extra HTTP headers for the host's requests; names are sent lower-cased. */
  headers?: Record<string, string>;
  /** Gives up after this many milliseconds. */
  timeout?: number;
}

export interface Update {
  /** The host's handle of the pending update. */
  readonly rid: number;
  readonly currentVersion: string;
  readonly version: string;
  readonly date: string | null;
  readonly body: string | null;
  readonly rawJson: unknown;
  /** Downloads, verifies and installs this update; `onEvent` sees the progress. */
  downloadAndInstall(
    onEvent?: (event: DownloadEvent) => void,
    options?: CheckOptions,
  ): Promise<void>;
  /**
   * The first half: downloads this update and verifies its signature; the
   * host keeps the verified archive for `install`. `onEvent` sees the progress.
   */
  download(onEvent?: (event: DownloadEvent) => void, options?: CheckOptions): Promise<void>;
  /** The second half: installs the archive `download` verified. */
  install(): Promise<void>;
}

/** The host answered with something that is not an update description. */
export const INVALID_RESPONSE = 'invalid_response';

function headerPairs(headers: Record<string, string> | undefined): [string, string][] {
  return Object.entries(headers ?? {}).map(([name, value]) => [name.toLowerCase(), value]);
}

function optionArgs(options: CheckOptions): Record<string, unknown> {
  const args: Record<string, unknown> = { headers: headerPairs(options.headers) };
  if (options.timeout !== undefined) args.timeout = options.timeout;
  return args;
}

function isDownloadEvent(message: unknown): message is DownloadEvent {
  if (typeof message !== 'object' || message === null) return false;
  const { event } = message as Record<string, unknown>;
  return event === 'Started' || event === 'Progress' || event === 'Finished';
}

// Runs a download command with a channel for its events: the host always
// reports progress to one; without a listener the messages are simply not
// looked at.
async function withDownloadEvents(
  command: string,
  args: Record<string, unknown>,
  onEvent: ((event: DownloadEvent) => void) | undefined,
): Promise<void> {
  const channel = openChannel((message) => {
    if (onEvent && isDownloadEvent(message)) onEvent(message);
  });
  try {
    await invoke(command, { ...args, onEvent: channel.id });
  } finally {
    channel.close();
  }
}

function toUpdate(value: unknown): Update | null {
  if (value === null || value === undefined) return null;
  if (typeof value !== 'object') throw INVALID_RESPONSE;
  const { rid, currentVersion, version, date, body, rawJson } = value as Record<string, unknown>;
  if (
    typeof rid !== 'number' ||
    typeof version !== 'string' ||
    typeof currentVersion !== 'string'
  ) {
    throw INVALID_RESPONSE;
  }
  return Object.freeze({
    rid,
    currentVersion,
    version,
    date: typeof date === 'string' ? date : null,
    body: typeof body === 'string' ? body : null,
    rawJson: rawJson ?? null,
    downloadAndInstall(
      onEvent?: (event: DownloadEvent) => void,
      options: CheckOptions = {},
    ): Promise<void> {
      return withDownloadEvents(
        HOST_COMMANDS.updaterDownloadAndInstall,
        { rid, ...optionArgs(options) },
        onEvent,
      );
    },
    download(onEvent?: (event: DownloadEvent) => void, options: CheckOptions = {}): Promise<void> {
      return withDownloadEvents(
        HOST_COMMANDS.updaterDownload,
        { rid, ...optionArgs(options) },
        onEvent,
      );
    },
    async install(): Promise<void> {
      await invoke(HOST_COMMANDS.updaterInstall, { rid });
    },
  });
}

/** Resolves with the available update, or null when the app is up to date. */
export async function check(options: CheckOptions = {}): Promise<Update | null> {
  return toUpdate(await invoke(HOST_COMMANDS.updaterCheck, optionArgs(options)));
}

// Application updates, carried out by the host's updater service.
//
// `check` asks the host for a newer signed release; the update it returns can
// then be downloaded, verified and installed by the host. The arguments,
// answers and download events are the contract's (./commands.generated, from
// contract/commands.json). Everything rejects with the page's failure shape
// (../outcome/outcome), like every host command.

import * as v from 'valibot';
import { failure } from '../outcome/outcome';
import {
  CHANNEL_ARGUMENTS,
  DownloadEvent,
  UpdaterCheckAnswer,
  type UpdaterCheckArgs,
  type UpdaterDownloadArgs,
  type UpdaterDownloadAndInstallArgs,
} from './commands.generated';
import { HOST_COMMANDS } from './contract';
import { invoke, openChannel } from './core';

export type { DownloadEvent };

export interface CheckOptions {
  /** Extra HTTP headers for the host's requests; names are sent lower-cased. */
  headers?: Record<string, string>;
  /** Gives up after this many milliseconds. */
  timeout?: number;
}

/** What the host tells of a newer release. */
export type UpdateDescription = Readonly<NonNullable<UpdaterCheckAnswer>>;

export interface Update extends UpdateDescription {
  /** Downloads, verifies and installs this update; `listener` sees the progress. */
  downloadAndInstall(
    listener?: (event: DownloadEvent) => void,
    options?: CheckOptions,
  ): Promise<void>;
  /**
   * The first half: downloads this update and verifies its signature; the
   * host keeps the verified archive for `install`. `listener` sees the progress.
   */
  download(listener?: (event: DownloadEvent) => void, options?: CheckOptions): Promise<void>;
  /** The second half: installs the archive `download` verified. */
  install(): Promise<void>;
}

/** The host answered with something that is not an update description. */
export const INVALID_RESPONSE = 'invalid_response';

type RequestOptions = Pick<UpdaterCheckArgs, 'headers' | 'timeout'>;

function requestOptions(options: CheckOptions): RequestOptions {
  const headers = Object.entries(options.headers ?? {}).map(([name, value]): [string, string] => [
    name.toLowerCase(),
    value,
  ]);
  return options.timeout === undefined ? { headers } : { headers, timeout: options.timeout };
}

type Downloading = 'updaterDownload' | 'updaterDownloadAndInstall';
type DownloadArgs = Omit<UpdaterDownloadArgs & UpdaterDownloadAndInstallArgs, 'onEvent'>;

// Runs a download command with a channel for its events: the host always
// reports progress to one; without a listener the messages are simply not
// looked at.
async function withDownloadEvents(
  command: Downloading,
  args: Omit<DownloadArgs, never>,
  listener: ((event: DownloadEvent) => void) | undefined,
): Promise<void> {
  const channel = openChannel((message) => {
    if (listener && v.is(DownloadEvent, message)) listener(message);
  });
  try {
    await invoke(HOST_COMMANDS[command], { ...args, [CHANNEL_ARGUMENTS[command]]: channel.id });
  } finally {
    channel.close();
  }
}

function toUpdate(value: unknown): Update | null {
  const answer = v.safeParse(UpdaterCheckAnswer, value);
  if (!answer.success) throw failure(INVALID_RESPONSE, v.summarize(answer.issues));
  if (answer.output === null) return null;
  const description = answer.output;
  const { rid } = description;
  return Object.freeze({
    ...description,
    downloadAndInstall(
      listener?: (event: DownloadEvent) => void,
      options: CheckOptions = {},
    ): Promise<void> {
      return withDownloadEvents(
        'updaterDownloadAndInstall',
        { rid, ...requestOptions(options) },
        listener,
      );
    },
    download(listener?: (event: DownloadEvent) => void, options: CheckOptions = {}): Promise<void> {
      return withDownloadEvents('updaterDownload', { rid, ...requestOptions(options) }, listener);
    },
    async install(): Promise<void> {
      await invoke(HOST_COMMANDS.updaterInstall, { rid });
    },
  });
}

/** Resolves with the available update, or null when the app is up to date. */
export async function check(options: CheckOptions = {}): Promise<Update | null> {
  return toUpdate(await invoke(HOST_COMMANDS.updaterCheck, { ...requestOptions(options) }));
}

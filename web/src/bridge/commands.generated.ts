// Generated from contract/commands.json by scripts/bridge-commands.mjs; do not edit.
// (bridge-commands.test.ts fails when this file and the contract drift apart.)
//
// For each command: the arguments the host reads, the answer it gives with
// a check of it, and the error code groups of contract/bridge.json it fails
// with; for each channel's events their type and a check.
import * as v from 'valibot';

/** The arguments of getSessionSecret. */
export interface GetSessionSecretArgs {
  key: string;
}
/** What getSessionSecret answers. */
export const GetSessionSecretAnswer = v.nullable(v.string());
export type GetSessionSecretAnswer = v.InferOutput<typeof GetSessionSecretAnswer>;

/** The arguments of setSessionSecret. */
export interface SetSessionSecretArgs {
  key: string;
  value: string;
}
/** What setSessionSecret answers. */
export const SetSessionSecretAnswer = v.null();
export type SetSessionSecretAnswer = v.InferOutput<typeof SetSessionSecretAnswer>;

/** The arguments of deleteSessionSecret. */
export interface DeleteSessionSecretArgs {
  key: string;
}
/** What deleteSessionSecret answers. */
export const DeleteSessionSecretAnswer = v.null();
export type DeleteSessionSecretAnswer = v.InferOutput<typeof DeleteSessionSecretAnswer>;

/** The arguments of updaterCheck. */
export interface UpdaterCheckArgs {
  headers?: [string, string][] | null;
  timeout?: number | null;
  proxy?: string | null;
  target?: string | null;
  allowDowngrades?: boolean | null;
}
/** What updaterCheck answers. */
export const UpdaterCheckAnswer = v.nullable(
  v.object({
    rid: v.pipe(v.number(), v.safeInteger(), v.minValue(0)),
    currentVersion: v.string(),
    version: v.string(),
    date: v.optional(v.nullable(v.string()), null),
    body: v.optional(v.nullable(v.string()), null),
    rawJson: v.optional(v.nullable(v.record(v.string(), v.unknown())), null),
  }),
);
export type UpdaterCheckAnswer = v.InferOutput<typeof UpdaterCheckAnswer>;

/** The arguments of updaterDownload. */
export interface UpdaterDownloadArgs {
  rid: number;
  headers?: [string, string][] | null;
  timeout?: number | null;
  proxy?: string | null;
  onEvent?: number | null;
}
/** What updaterDownload answers. */
export const UpdaterDownloadAnswer = v.null();
export type UpdaterDownloadAnswer = v.InferOutput<typeof UpdaterDownloadAnswer>;

/** The arguments of updaterDownloadAndInstall. */
export interface UpdaterDownloadAndInstallArgs {
  rid: number;
  headers?: [string, string][] | null;
  timeout?: number | null;
  proxy?: string | null;
  onEvent: number;
}
/** What updaterDownloadAndInstall answers. */
export const UpdaterDownloadAndInstallAnswer = v.null();
export type UpdaterDownloadAndInstallAnswer = v.InferOutput<typeof UpdaterDownloadAndInstallAnswer>;

/** The arguments of updaterInstall. */
export interface UpdaterInstallArgs {
  rid: number;
}
/** What updaterInstall answers. */
export const UpdaterInstallAnswer = v.null();
export type UpdaterInstallAnswer = v.InferOutput<typeof UpdaterInstallAnswer>;

/** A message of a download channel. */
export const DownloadEvent = v.variant('event', [
  v.object({
    event: v.literal('Started'),
    data: v.object({
      contentLength: v.nullable(v.pipe(v.number(), v.safeInteger(), v.minValue(0))),
    }),
  }),
  v.object({
    event: v.literal('Progress'),
    data: v.object({ chunkLength: v.pipe(v.number(), v.safeInteger(), v.minValue(0)) }),
  }),
  v.object({ event: v.literal('Finished') }),
]);
export type DownloadEvent = v.InferOutput<typeof DownloadEvent>;

/** The argument naming the page channel each command sends its events to. */
export const CHANNEL_ARGUMENTS = {
  updaterDownload: 'onEvent',
  updaterDownloadAndInstall: 'onEvent',
} as const;

/** The error code groups of contract/bridge.json each command may fail with. */
export const COMMAND_ERROR_GROUPS = {
  getSessionSecret: ['errors'],
  setSessionSecret: ['errors'],
  deleteSessionSecret: ['errors'],
  updaterCheck: ['errors', 'updaterErrors'],
  updaterDownload: ['errors', 'updaterErrors'],
  updaterDownloadAndInstall: ['errors', 'updaterErrors'],
  updaterInstall: ['errors', 'updaterErrors'],
} as const;

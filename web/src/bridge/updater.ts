// Application updates, carried out by the host.

import { invoke } from './core';

export interface UpdateInfo {
  version: string;
  currentVersion: string;
  date?: string;
  body?: string;
}

export interface CheckOptions {
  /** Extra HTTP headers for the host's request to the update feed. */
  headers?: Record<string, string>;
  /** Gives up on the update feed after this many milliseconds. */
  timeoutMs?: number;
}

/** The host answered with something that is not an update description. */
export const INVALID_RESPONSE = 'invalid_response';

function toUpdateInfo(value: unknown): UpdateInfo | null {
  if (value === null || value === undefined) return null;
  if (typeof value !== 'object') throw INVALID_RESPONSE;
  const { version, currentVersion, date, body } = value as Record<string, unknown>;
  if (typeof version !== 'string' || typeof currentVersion !== 'string') throw INVALID_RESPONSE;
  const info: UpdateInfo = { version, currentVersion };
  if (typeof date === 'string') info.date = date;
  if (typeof body === 'string') info.body = body;
  return info;
}

/** Resolves with the available update, or null when the app is up to date. */
export async function check(options: CheckOptions = {}): Promise<UpdateInfo | null> {
  const args: Record<string, unknown> = {};
  if (options.headers !== undefined) args.headers = options.headers;
  if (options.timeoutMs !== undefined) args.timeoutMs = options.timeoutMs;
  return toUpdateInfo(await invoke('plugin:updater|check', args));
}

/** Downloads the pending update and hands it to the host's installer. */
export async function downloadAndInstall(): Promise<void> {
  await invoke('plugin:updater|download_and_install');
}

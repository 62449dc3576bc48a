// Session values kept by the desktop host's keychain, with session storage as
// the web view's own copy.
//
// Every call here degrades to "nothing": in a plain browser there is no host,
// and in the host a refused key or an unreachable keychain must not break the
// screen that asked. The host's error strings are only for diagnosis, so they
// are dropped here.
import { OWN_COMMANDS, SESSION_SECRET_NAMES, type SessionSecretName } from '../bridge/contract';
import { loadCore } from '../bridge/loader';
import { isFailure } from '../outcome/outcome';
import { readSessionValue, writeSessionValue } from './browser-storage';
import { SESSION_KEYS, type SessionKey } from './keys';

/** The values the host's secret store accepts (the bridge contract's keys). */
export { SESSION_SECRET_NAMES, type SessionSecretName };

const GET = OWN_COMMANDS.getSessionSecret;
const SET = OWN_COMMANDS.setSessionSecret;
const DELETE = OWN_COMMANDS.deleteSessionSecret;

function sessionKeyOf(name: SessionSecretName): SessionKey {
  return SESSION_KEYS[name];
}

// Per value: how many writes and clears this page has made. A restore
// compares it before and after asking the host, so that a value read before
// a newer write or clear never lands over it. Lives as long as the page.
const changes = new Map<SessionSecretName, number>();

function noteChange(name: SessionSecretName): void {
  changes.set(name, (changes.get(name) ?? 0) + 1);
}

/**
 * Runs a host command and resolves with its value, or with null on any
 * failure: no host, a refused or failing command, a bridge that cannot load.
 */
export async function invokeHostCommand(
  cmd: string,
  args: Record<string, unknown> = {},
): Promise<unknown> {
  try {
    const { invoke } = await loadCore();
    return (await invoke(cmd, args)) ?? null;
  } catch {
    return null;
  }
}

/** The secret store of the host, where every failure reads as nothing. */
export interface SessionSecretStore {
  get(name: SessionSecretName): Promise<string | null>;
  set(name: SessionSecretName, value: string): Promise<void>;
  delete(name: SessionSecretName): Promise<void>;
}

export const sessionSecretClient: SessionSecretStore = Object.freeze({
  async get(name: SessionSecretName): Promise<string | null> {
    const value = await invokeHostCommand(GET, { key: name });
    return typeof value === 'string' ? value : null;
  },
  async set(name: SessionSecretName, value: string): Promise<void> {
    await invokeHostCommand(SET, { key: name, value });
  },
  async delete(name: SessionSecretName): Promise<void> {
    await invokeHostCommand(DELETE, { key: name });
  },
});

/**
 * Deletes a value from the host's store and tells whether it is gone: true
 * when the host confirmed the deletion, or when there is no host at all (a
 * plain browser has no keychain to keep it); false when the host or its
 * bridge could not carry it out, so the keychain may still hold the value
 * and hand it back after a restart. Never rejects.
 */
export async function forgetSessionSecret(name: SessionSecretName): Promise<boolean> {
  let core: Awaited<ReturnType<typeof loadCore>>;
  try {
    core = await loadCore();
  } catch {
    return false;
  }
  try {
    await core.invoke(DELETE, { key: name });
    return true;
  } catch (error) {
    return isFailure(error) && error.code === core.BRIDGE_UNAVAILABLE;
  }
}

/**
 * Stores a session value in both places: the trimmed value in session
 * storage and in the host's store; a blank or absent value removes both.
 * The host call is made even when session storage is unavailable.
 */
export async function writeSessionSecret(
  name: SessionSecretName,
  value: string | null | undefined,
): Promise<void> {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  noteChange(name);
  writeSessionValue(sessionKeyOf(name), trimmed);
  if (trimmed) await sessionSecretClient.set(name, trimmed);
  else await sessionSecretClient.delete(name);
}

/**
 * Removes a session value from both places and tells whether the host's
 * store forgot it too (as `forgetSessionSecret`): false means the keychain
 * may still hold it. Never rejects.
 */
export async function clearSessionSecret(name: SessionSecretName): Promise<boolean> {
  noteChange(name);
  writeSessionValue(sessionKeyOf(name), '');
  return forgetSessionSecret(name);
}

/**
 * Brings a value kept by the host's store back into session storage (lost at
 * every quit) and returns it; null when the host holds none, or when this
 * page wrote or cleared the value while the host was asked (what the user
 * did since is newer). Never rejects.
 */
export async function restoreSessionSecret(name: SessionSecretName): Promise<string | null> {
  const before = changes.get(name) ?? 0;
  const value = await sessionSecretClient.get(name);
  if (!value?.trim() || (changes.get(name) ?? 0) !== before) return null;
  writeSessionValue(sessionKeyOf(name), value);
  return value;
}

/**
 * A session value: the host's copy when it holds a non-empty one, else the
 * session-storage copy, else null.
 */
export async function readSessionSecret(name: SessionSecretName): Promise<string | null> {
  const stored = await sessionSecretClient.get(name);
  if (stored) return stored;
  return readSessionValue(sessionKeyOf(name));
}

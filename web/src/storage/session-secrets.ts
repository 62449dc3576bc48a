// Session values kept by the desktop host's keychain, with session storage as
// the web view's own copy.
//
// Every call answers an Outcome and never rejects: in a plain browser there
// is no host, and in the host a refused key or an unreachable keychain must
// not break the screen that asked. A failure carries the bridge's or the
// host's code (only for diagnosis and for telling the user the keychain kept
// a value); the callers that only need a value read a failure as "nothing
// stored" and fall back to session storage.
import {
  BRIDGE_ERRORS,
  OWN_COMMANDS,
  SESSION_SECRET_NAMES,
  type SessionSecretName,
} from '../bridge/contract';
import { loadCore } from '../bridge/loader';
import type { Outcome } from '../outcome/outcome';
import { success } from '../outcome/outcome';
import { toFailure } from '../outcome/to-failure';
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

/** The code of a bridge module that could not be loaded (a stale build's missing chunk). */
export const BRIDGE_LOAD_FAILED = 'bridge_load_failed';

/**
 * Runs a host command and answers its value (null for none), or the failure:
 * no host (`bridge_unavailable`), a refused or failing command (the host's
 * code), a bridge that cannot load (`bridge_load_failed`).
 */
export async function invokeHostCommand(
  cmd: string,
  args: Record<string, unknown> = {},
): Promise<Outcome<unknown>> {
  try {
    const { invoke } = await loadCore();
    return success((await invoke(cmd, args)) ?? null);
  } catch (reason) {
    return toFailure(reason, BRIDGE_LOAD_FAILED);
  }
}

/** The secret store of the host. */
export interface SessionSecretStore {
  /** The stored value; null when none (or not a text) is stored. */
  get(name: SessionSecretName): Promise<Outcome<string | null>>;
  set(name: SessionSecretName, value: string): Promise<Outcome<void>>;
  /**
   * Succeeds once the value is gone: the host confirmed the deletion, or
   * there is no host at all (a plain browser has no keychain to keep it).
   * A failure means the keychain may still hold the value and hand it back
   * after a restart.
   */
  delete(name: SessionSecretName): Promise<Outcome<void>>;
}

export const sessionSecretClient: SessionSecretStore = Object.freeze({
  async get(name: SessionSecretName): Promise<Outcome<string | null>> {
    const answer = await invokeHostCommand(GET, { key: name });
    if (!answer.ok) return answer;
    return success(typeof answer.value === 'string' ? answer.value : null);
  },
  async set(name: SessionSecretName, value: string): Promise<Outcome<void>> {
    const answer = await invokeHostCommand(SET, { key: name, value });
    return answer.ok ? success(undefined) : answer;
  },
  async delete(name: SessionSecretName): Promise<Outcome<void>> {
    const answer = await invokeHostCommand(DELETE, { key: name });
    const gone = answer.ok || answer.code === BRIDGE_ERRORS.bridgeUnavailable;
    return gone ? success(undefined) : answer;
  },
});

/** Deletes a value from the host's store; see `SessionSecretStore.delete`. */
export function forgetSessionSecret(name: SessionSecretName): Promise<Outcome<void>> {
  return sessionSecretClient.delete(name);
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
  // Session storage holds the value either way; a keychain that failed only
  // loses it at the next quit.
  if (trimmed) await sessionSecretClient.set(name, trimmed);
  else await sessionSecretClient.delete(name);
}

/**
 * Removes a session value from both places; fails when the host's store
 * did not forget it (as `forgetSessionSecret`): the keychain may still hold
 * it. Never rejects.
 */
export async function clearSessionSecret(name: SessionSecretName): Promise<Outcome<void>> {
  noteChange(name);
  writeSessionValue(sessionKeyOf(name), '');
  return forgetSessionSecret(name);
}

/**
 * Brings a value kept by the host's store back into session storage (lost at
 * every quit) and answers it; null when the host holds none, or when this
 * page wrote or cleared the value while the host was asked (what the user
 * did since is newer). Never rejects.
 */
export async function restoreSessionSecret(
  name: SessionSecretName,
): Promise<Outcome<string | null>> {
  const before = changes.get(name) ?? 0;
  const stored = await sessionSecretClient.get(name);
  if (!stored.ok) return stored;
  const value = stored.value;
  if (!value?.trim() || (changes.get(name) ?? 0) !== before) return success(null);
  writeSessionValue(sessionKeyOf(name), value);
  return success(value);
}

/**
 * A session value: the host's copy when it holds a non-empty one, else the
 * session-storage copy, else null.
 */
export async function readSessionSecret(name: SessionSecretName): Promise<string | null> {
  const stored = await sessionSecretClient.get(name);
  if (stored.ok && stored.value) return stored.value;
  return readSessionValue(sessionKeyOf(name));
}

// Guarded access to the web view's local and session storage.
//
// Never throws. A store that is missing (no window), disabled, or that raises
// on access (SecurityError in a sandboxed or opaque origin, QuotaExceededError
// on write) behaves as empty: reads give null and writes are skipped. Keys are
// limited to the key table in `keys.ts`.
//
// Session values are kept trimmed and never blank: writing a blank value
// removes the key, and a blank stored value reads as null.
import type { LocalKey, SessionKey } from './keys';

/**
 * Longest stored text that is read at all, in UTF-16 code units. The whole
 * origin's quota is about 5 MB, so a single value above this can only be a
 * corrupted or planted one; it reads as absent instead of being parsed.
 */
export const MAX_STORED_TEXT = 1 << 20;

type StoreName = 'localStorage' | 'sessionStorage';

function storeOf(name: StoreName): Storage | null {
  try {
    if (typeof window === 'undefined') return null;
    // The getter itself throws SecurityError when storage is blocked.
    const store = window[name];
    return store ?? null;
  } catch {
    return null;
  }
}

function read(name: StoreName, key: string): string | null {
  const store = storeOf(name);
  if (!store) return null;
  try {
    const value = store.getItem(key);
    if (typeof value !== 'string' || value.length > MAX_STORED_TEXT) return null;
    return value;
  } catch {
    return null;
  }
}

function write(name: StoreName, key: string, value: string): void {
  const store = storeOf(name);
  if (!store) return;
  try {
    store.setItem(key, value);
  } catch {
    // Quota or a store that refuses writes: the value is simply not kept.
  }
}

function remove(name: StoreName, key: string): void {
  const store = storeOf(name);
  if (!store) return;
  try {
    store.removeItem(key);
  } catch {
    // Nothing to undo.
  }
}

/** The stored local text, or null when absent, unreadable or oversized. */
export function readLocal(key: LocalKey): string | null {
  return read('localStorage', key);
}

/** Stores a local text; skipped silently when local storage is unavailable. */
export function writeLocal(key: LocalKey, value: string): void {
  write('localStorage', key, value);
}

/** The trimmed session value, or null when absent, blank, unreadable or oversized. */
export function readSessionValue(key: SessionKey): string | null {
  const value = read('sessionStorage', key)?.trim();
  return value ? value : null;
}

/** Stores the trimmed value; a blank or absent value removes the key instead. */
export function writeSessionValue(key: SessionKey, value: string | null | undefined): void {
  const trimmed = typeof value === 'string' ? value.trim() : '';
  if (trimmed) write('sessionStorage', key, trimmed);
  else remove('sessionStorage', key);
}

/** Removes a session value. */
export function removeSessionValue(key: SessionKey): void {
  remove('sessionStorage', key);
}

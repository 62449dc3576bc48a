// Small settings objects kept as JSON text in local storage.
//
// `loadJsonSetting` never throws: an absent, unreadable or unparsable entry,
// or one that holds anything but a JSON object, yields a copy of the
// defaults. A stored object is laid over the defaults shallowly: stored
// members win and members the defaults lack are carried over, except that a
// stored member whose default is a boolean, number or text must be of that
// same type (a stored `"hasApiKey": "no"` would otherwise read as true).
//
// `saveJsonSetting` never throws either; a value that cannot be written
// (no storage, quota, a value JSON cannot encode) is simply not stored.
import { readLocal, writeLocal } from './browser-storage';
import type { JsonSettingKey } from './keys';

type JsonObject = Record<string, unknown>;

function isPlainObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function fitsDefault(defaultValue: unknown, stored: unknown): boolean {
  switch (typeof defaultValue) {
    case 'boolean':
    case 'number':
    case 'string':
      return typeof stored === typeof defaultValue;
    default:
      return true;
  }
}

/** The defaults overlaid with the object stored under `key`; the defaults alone when there is none. */
export function loadJsonSetting<T extends object>(key: JsonSettingKey, defaults: T): T {
  const merged: JsonObject = { ...(defaults as JsonObject) };
  const text = readLocal(key);
  if (text === null) return merged as T;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return merged as T;
  }
  if (!isPlainObject(stored)) return merged as T;
  for (const [member, value] of Object.entries(stored)) {
    const known = Object.prototype.hasOwnProperty.call(defaults, member);
    if (known && !fitsDefault((defaults as JsonObject)[member], value)) continue;
    // Defining the member (not assigning it) keeps a stored "__proto__" an
    // ordinary member instead of replacing the result's prototype.
    Object.defineProperty(merged, member, {
      value,
      enumerable: true,
      writable: true,
      configurable: true,
    });
  }
  return merged as T;
}

/** Stores `value` as JSON text under `key`. */
export function saveJsonSetting(key: JsonSettingKey, value: object): void {
  let text: string | undefined;
  try {
    text = JSON.stringify(value);
  } catch {
    return; // A cycle or a BigInt: nothing sensible to store.
  }
  if (typeof text === 'string') writeLocal(key, text);
}

// The model-provider runtime settings (`llmRuntime`) as stored in local
// storage, and the API key that goes with them. The key itself never appears
// in the stored object: `hasApiKey` only says that one was saved. The key
// lives in the host's session secret store ("llmApiKey") and, for the life of
// the web view's session, in session storage (`SESSION_KEYS.llmApiKey`).
//
// None of these functions throws. Without a desktop host the secret store
// does nothing and the key lives in session storage alone; malformed stored
// members fall back to their defaults.
import {
  clearSessionSecret,
  LOCAL_KEYS,
  restoreSessionSecret,
  loadJsonSetting,
  readSessionValue,
  saveJsonSetting,
  SESSION_KEYS,
  writeSessionSecret,
} from '../storage';

export interface LlmRuntime {
  readonly baseUrl: string;
  readonly hasApiKey: boolean;
  readonly model: string;
  readonly provider: string;
  readonly updatedAt: string | null;
}

export const LLM_RUNTIME_DEFAULTS: LlmRuntime = Object.freeze({
  baseUrl: '',
  hasApiKey: false,
  model: '',
  provider: 'openai',
  updatedAt: null,
});

/** What the settings dialog hands to `saveLlmRuntime`. */
export interface LlmRuntimeInput {
  readonly apiKey: string;
  readonly baseUrl: string;
  readonly model: string;
  readonly provider: string;
}

/** The stored settings over the defaults; `hasApiKey` also when the session holds a key. */
export function loadLlmRuntime(): LlmRuntime {
  const stored = loadJsonSetting(LOCAL_KEYS.llmRuntime, { ...LLM_RUNTIME_DEFAULTS });
  const updatedAt = typeof stored.updatedAt === 'string' ? stored.updatedAt : null;
  const provider = stored.provider.trim() ? stored.provider : LLM_RUNTIME_DEFAULTS.provider;
  return {
    baseUrl: stored.baseUrl,
    hasApiKey: stored.hasApiKey || readSessionValue(SESSION_KEYS.llmApiKey) !== null,
    model: stored.model,
    provider,
    updatedAt,
  };
}

/**
 * The loaded settings, after bringing a key kept by the host's secret store
 * back into session storage (where it is lost at every quit). With a key
 * found, `hasApiKey` is true. A key saved or cleared meanwhile is newer:
 * the one read is then dropped.
 */
export async function refreshLlmRuntime(): Promise<LlmRuntime> {
  const loaded = loadLlmRuntime();
  const key = await restoreSessionSecret('llmApiKey');
  return key.ok && key.value ? { ...loaded, hasApiKey: true } : loaded;
}

/**
 * Stores the dialog's values. A non-blank key replaces the saved one (trimmed,
 * in session storage and the secret store); a blank key field keeps an
 * earlier key. Returns the stored settings.
 */
export async function saveLlmRuntime(input: LlmRuntimeInput): Promise<LlmRuntime> {
  const current = loadLlmRuntime();
  const typedKey = input.apiKey.trim();
  if (typedKey) await writeSessionSecret('llmApiKey', typedKey);
  const next: LlmRuntime = {
    baseUrl: input.baseUrl.trim(),
    hasApiKey: Boolean(typedKey) || current.hasApiKey,
    model: input.model.trim(),
    provider: input.provider,
    updatedAt: new Date().toISOString(),
  };
  saveJsonSetting(LOCAL_KEYS.llmRuntime, next);
  return next;
}

/** What clearing left: the stored defaults, and whether the keychain forgot the key. */
export interface ClearedLlmRuntime {
  readonly settings: LlmRuntime;
  readonly keychainCleared: boolean;
}

/**
 * Deletes the key from both places and stores the defaults; says whether
 * the keychain forgot the key too, so the dialog can say when it did not.
 */
export async function forgetLlmRuntime(): Promise<ClearedLlmRuntime> {
  const keychainCleared = (await clearSessionSecret('llmApiKey')).ok;
  saveJsonSetting(LOCAL_KEYS.llmRuntime, LLM_RUNTIME_DEFAULTS);
  return { settings: LLM_RUNTIME_DEFAULTS, keychainCleared };
}

/** Deletes the key from both places and stores the defaults, which it returns. */
export async function clearLlmRuntime(): Promise<LlmRuntime> {
  return (await forgetLlmRuntime()).settings;
}

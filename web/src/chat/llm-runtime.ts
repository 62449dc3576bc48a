// The model-provider runtime settings as stored in local storage. The key
// itself never appears here: `hasApiKey` only says that one is at hand.
//
// `loadLlmRuntime` is synchronous and never throws; malformed stored members
// fall back to their defaults.
import { LOCAL_KEYS, loadJsonSetting, readSessionValue, SESSION_KEYS } from '../storage';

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

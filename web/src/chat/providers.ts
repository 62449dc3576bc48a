// The model providers the settings dialog offers, with the public base
// address and model each one falls back to when the operator typed none.
// These addresses are configuration: this table is the one place that holds
// them. Anthropic and Google have no OpenAI-compatible default, so they need
// a typed address and model before a request can be made.

export interface ProviderEntry {
  /** Stored in the settings as `provider`. */
  readonly value: string;
  /** Shown in the selector. */
  readonly label: string;
  /** Base address that "/chat/completions" is appended to; "" when there is none. */
  readonly baseUrl: string;
  /** Model sent when none is typed; "" when there is none. */
  readonly model: string;
}

const OPENAI_BASE_URL = 'https://api.openai.com/v1';

export const PROVIDERS: readonly ProviderEntry[] = Object.freeze([
  { value: 'openai', label: 'OpenAI', baseUrl: OPENAI_BASE_URL, model: 'gpt-4.1-mini' },
  { value: 'anthropic', label: 'Anthropic Claude', baseUrl: '', model: '' },
  { value: 'google', label: 'Google Gemini', baseUrl: '', model: '' },
  {
    value: 'mistral',
    label: 'Mistral',
    baseUrl: 'https://api.mistral.ai/v1',
    model: 'mistral-large-latest',
  },
  {
    value: 'groq',
    label: 'Groq',
    baseUrl: 'https://api.groq.com/openai/v1',
    model: 'llama-3.1-70b-versatile',
  },
  {
    value: 'openrouter',
    label: 'OpenRouter',
    baseUrl: 'https://openrouter.ai/api/v1',
    model: 'openai/gpt-4.1-mini',
  },
  {
    value: 'local',
    label: 'Local / Ollama',
    baseUrl: 'http://127.0.0.1:11434/v1',
    model: 'llama3.1',
  },
  { value: 'other', label: 'Otro / etc.', baseUrl: OPENAI_BASE_URL, model: 'gpt-4.1-mini' },
]);

/** The placeholder of the dialog's base-address field. */
export const BASE_URL_PLACEHOLDER = `${OPENAI_BASE_URL} o endpoint compatible`;

export function providerEntry(value: string): ProviderEntry | undefined {
  return PROVIDERS.find((entry) => entry.value === value);
}

export interface ProviderEndpoint {
  /** Without trailing "/"; "" when neither typed nor known for the provider. */
  readonly baseUrl: string;
  /** "" when neither typed nor known for the provider. */
  readonly model: string;
}

/**
 * The address and model a request goes to: the typed ones (trimmed; the
 * address without any trailing "/") when not blank, else the provider's
 * defaults. A typed address is not checked in any other way.
 */
export function resolveProviderEndpoint(settings: {
  readonly provider: string;
  readonly baseUrl: string;
  readonly model: string;
}): ProviderEndpoint {
  const entry = providerEntry(settings.provider);
  const typedBase = settings.baseUrl.trim();
  const typedModel = settings.model.trim();
  return {
    // An address of slashes only is typed but empty: the request cannot be made.
    baseUrl: typedBase ? typedBase.replace(/\/+$/, '') : (entry?.baseUrl ?? ''),
    model: typedModel || (entry?.model ?? ''),
  };
}

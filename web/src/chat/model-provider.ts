// The provider step of a chat turn: one chat-completions request to the
// model provider the operator configured (the OpenAI protocol, which every
// listed provider with an address speaks).
//
// `callModelProvider` resolves with a turn result, or with null when no key
// is at hand, and rejects with an Error whose message is a short code:
// - "llm_<provider>_status_<code>": the provider answered outside 2xx;
// - "llm_<provider>_empty_response": no text in the first choice;
// - "llm_<provider>_timeout": no complete answer within the time limit;
// - "llm_<provider>_redirect_refused": the provider answered with a redirect,
//   which is never followed: it would carry the key and the operator's text
//   to wherever it points;
// - "llm_<provider>_response_too_large": the body passed MAX_RESPONSE_BYTES;
// - the JSON parser's message: the body is not JSON;
// - the web view's own message: the request could not be sent (network,
//   refused connection, an address that is not one).
// The key travels only in the authorization header; an error text that would
// quote it is replaced by "llm_<provider>_request_failed".
import { isRedirect } from '../backend';
import { withReadState, fixedAdapterStatus, FIXED_HEALTH } from '../status';
import { readSessionSecret } from '../storage';
import type { LlmRuntime } from './llm-runtime';
import { resolveProviderEndpoint } from './providers';
import type { TurnResult } from './turn';

/**
 * How long a turn waits for the provider. A provider that has not answered
 * in full by then counts as failed, so the turn still gets its answer.
 */
export const PROVIDER_TIMEOUT_MS = 60_000;

/**
 * Largest provider answer that is read. A chat completion for one question
 * is a few kilobytes; anything far beyond is not an answer to show.
 */
export const MAX_RESPONSE_BYTES = 1 << 20;

export const SYSTEM_PROMPT =
  'Eres Tavimek dentro de una prueba controlada TORV2. Responde en español, convierte la petición en decisiones, acciones y evidencia verificable. No declares producción pública.';

export const CONFIGURED_TEXT =
  'Tu proveedor LLM está guardado, pero este conector directo aún necesita endpoint compatible o backend Tavimek para llamar ese proveedor sin exponer contratos del cliente.';

export interface ProviderCallOptions {
  readonly timeoutMs?: number;
}

function chatStatus(detail: string, mode: 'live' | 'snapshot') {
  return withReadState(fixedAdapterStatus('chat'), 'ready', {
    backendState: 'connectable_endpoint',
    detail,
    mode,
    sourceHealth: FIXED_HEALTH.manual,
  });
}

class ProviderError extends Error {}

// Reads the body as text, refusing to hold more than MAX_RESPONSE_BYTES.
async function readLimited(response: Response, tooLarge: string): Promise<string> {
  const declared = Number(response.headers.get('content-length'));
  if (Number.isFinite(declared) && declared > MAX_RESPONSE_BYTES) throw new ProviderError(tooLarge);
  if (!response.body) return '';
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let size = 0;
  let text = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.byteLength;
    if (size > MAX_RESPONSE_BYTES) {
      void reader.cancel().catch(() => undefined);
      throw new ProviderError(tooLarge);
    }
    text += decoder.decode(value, { stream: true });
  }
  return text + decoder.decode();
}

function firstChoiceContent(body: unknown): unknown {
  if (typeof body !== 'object' || body === null) return undefined;
  const choices = (body as { choices?: unknown }).choices;
  if (!Array.isArray(choices)) return undefined;
  const first: unknown = choices[0];
  if (typeof first !== 'object' || first === null) return undefined;
  const message = (first as { message?: unknown }).message;
  if (typeof message !== 'object' || message === null) return undefined;
  return (message as { content?: unknown }).content;
}

/**
 * Asks the configured provider about `text` (trimmed, non-empty). Resolves
 * with null when `hasApiKey` is false or no key can be found; with the
 * "configured" answer, without any request, when the provider has no
 * address or model to use; otherwise with the provider's answer.
 */
export async function callModelProvider(
  text: string,
  settings: LlmRuntime,
  options: ProviderCallOptions = {},
): Promise<TurnResult | null> {
  if (!settings.hasApiKey) return null;
  const { provider } = settings;
  const { baseUrl, model } = resolveProviderEndpoint(settings);
  if (!baseUrl || !model) {
    return {
      data: { context: `Tavimek · ${provider} configurado`, text: CONFIGURED_TEXT },
      status: chatStatus(`llm:${provider}:configured`, 'snapshot'),
    };
  }
  const key = await readSessionSecret('llmApiKey');
  if (!key) return null;

  const code = (suffix: string) => `llm_${provider}_${suffix}`;
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, options.timeoutMs ?? PROVIDER_TIMEOUT_MS);
  let bodyText: string;
  try {
    const response = await fetch(`${baseUrl}/chat/completions`, {
      method: 'POST',
      headers: { authorization: `Bearer ${key}`, 'content-type': 'application/json' },
      body: JSON.stringify({
        messages: [
          { role: 'system', content: SYSTEM_PROMPT },
          { role: 'user', content: text.trim() },
        ],
        model,
        temperature: 0.3,
      }),
      redirect: 'manual',
      signal: controller.signal,
    });
    if (isRedirect(response)) {
      void response.body?.cancel().catch(() => undefined);
      throw new ProviderError(code('redirect_refused'));
    }
    if (response.status < 200 || response.status > 299) {
      void response.body?.cancel().catch(() => undefined);
      throw new ProviderError(code(`status_${response.status}`));
    }
    bodyText = await readLimited(response, code('response_too_large'));
  } catch (error) {
    if (error instanceof ProviderError) throw error;
    if (timedOut) throw new ProviderError(code('timeout'));
    const message = error instanceof Error ? error.message : '';
    // Some engines quote a header value they refuse; the key must not reach the chat.
    if (!message || message.includes(key)) throw new ProviderError(code('request_failed'));
    throw new ProviderError(message);
  } finally {
    clearTimeout(timer);
  }

  // A parse failure rejects with the parser's own message.
  const content = firstChoiceContent(JSON.parse(bodyText));
  if (typeof content !== 'string' || !content.trim()) {
    throw new ProviderError(code('empty_response'));
  }
  return {
    data: { context: `Tavimek · LLM ${provider}`, text: content.trim() },
    status: chatStatus(`llm:${provider}`, 'live'),
  };
}

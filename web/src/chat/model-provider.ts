// The provider step of a chat turn: one chat-completions request to the
// model provider the operator configured (the OpenAI protocol, which every
// listed provider with an address speaks).
//
// `callModelProvider` never rejects: it answers a turn result, null when no
// key is at hand, or a failure whose code is one of:
// - "llm_<provider>_status_<code>": the provider answered outside 2xx;
// - "llm_<provider>_empty_response": no text in the first choice;
// - "llm_<provider>_timeout": no complete answer within the time limit;
// - "llm_<provider>_redirect_refused": the provider answered with a redirect,
//   which is never followed: it would carry the key and the operator's text
//   to wherever it points;
// - "llm_<provider>_response_too_large": the body passed MAX_RESPONSE_BYTES;
// - the JSON parser's message: the body is not JSON ("llm_<provider>_empty_response"
//   when there is no body at all);
// - the web view's own message: the request could not be sent (network,
//   refused connection, an address that is not one).
// The key travels only in the authorization header; an error text that would
// quote it is replaced by "llm_<provider>_request_failed".
import type { Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';
import { isSuccessStatus, timedRequest } from '../outcome/timed-request';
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
 * Asks the configured provider about `text` (trimmed, non-empty). Answers
 * null when `hasApiKey` is false or no key can be found; with the
 * "configured" answer, without any request, when the provider has no
 * address or model to use; otherwise with the provider's answer.
 */
export async function callModelProvider(
  text: string,
  settings: LlmRuntime,
  options: ProviderCallOptions = {},
): Promise<Outcome<TurnResult | null>> {
  if (!settings.hasApiKey) return success(null);
  const { provider } = settings;
  const { baseUrl, model } = resolveProviderEndpoint(settings);
  if (!baseUrl || !model) {
    return success({
      data: { context: `Tavimek · ${provider} configurado`, text: CONFIGURED_TEXT },
      status: chatStatus(`llm:${provider}:configured`, 'snapshot'),
    });
  }
  const key = await readSessionSecret('llmApiKey');
  if (!key) return success(null);

  const prefix = `llm_${provider}`;
  const answer = await timedRequest(
    `${baseUrl}/chat/completions`,
    {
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
    },
    {
      prefix,
      timeoutMs: options.timeoutMs ?? PROVIDER_TIMEOUT_MS,
      maxBytes: MAX_RESPONSE_BYTES,
      skipFailureBody: true,
    },
  );
  if (!answer.ok) {
    if (answer.code !== `${prefix}_unreachable`) return answer;
    // The engine's own words stand for a provider that could not be reached,
    // but some engines quote a header value they refuse: the key must not
    // reach the chat.
    const words = answer.detail;
    return failure(!words || words.includes(key) ? `${prefix}_request_failed` : words);
  }
  const { status, json } = answer.value;
  if (!isSuccessStatus(status)) return failure(`${prefix}_status_${status}`, undefined, status);
  if (json.kind === 'invalid') return failure(json.message);
  const content = json.kind === 'json' ? firstChoiceContent(json.value) : undefined;
  if (typeof content !== 'string' || !content.trim()) return failure(`${prefix}_empty_response`);
  return success({
    data: { context: `Tavimek · LLM ${provider}`, text: content.trim() },
    status: chatStatus(`llm:${provider}`, 'live'),
  });
}

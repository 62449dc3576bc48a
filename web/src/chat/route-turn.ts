// Routing of one chat turn. Every turn gets exactly one answer, from the
// first source that gives one: the platform backend (POST /v1/turns), the
// operator's model provider (only when the backend gave none and a key was
// saved), or the local keyword rules. Each answer carries a label that says
// where it came from and the chat status that the status strip shows.
//
// `routeTurn` never rejects: backend and provider failures become answers,
// and a turn record that cannot be built ends as the local answer with an
// error status.
import type { BackendResult, SourceHealthRecord } from '../backend';
import { backendRequest, parseSourceHealth, TURNS_PATH } from '../backend';
import type { AdapterStatus } from '../status';
import { FIXED_HEALTH, fixedAdapterStatus, withReadState } from '../status';
import { failureText } from '../outcome/failure-text';
import type { LlmRuntime } from './llm-runtime';
import { localFallbackAnswer } from './local-fallback';
import { callModelProvider } from './model-provider';
import { buildTurnRecord } from './turn-record';
import type { TurnResult } from './turn';

export const LLM_FAILURE_SENTENCE = ' Intenté usar el LLM configurado, pero falló: ';

type Member = Record<string, unknown>;

function objectOr(value: unknown): Member | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Member)
    : null;
}

/** The answer's `message` and `trace`, when the answer is an object that has them. */
function answerParts(data: unknown) {
  const answer = objectOr(data);
  return { message: objectOr(answer?.message), trace: objectOr(answer?.trace) };
}

/**
 * The label of a backend answer: "fallback honesto" when the backend says it
 * fell back itself, "LIVE" only when the status allows live use, else
 * "NO LIVE".
 */
export function answerContextLabel(status: Pick<AdapterStatus, 'liveAllowed'>, data: unknown) {
  if (answerParts(data).trace?.fallback_debt === true) return 'Tavimek · fallback honesto';
  return status.liveAllowed ? 'Tavimek · LIVE' : 'Tavimek · NO LIVE';
}

function loadingStatus(): AdapterStatus {
  return withReadState(fixedAdapterStatus('chat'), 'loading', {
    detail: TURNS_PATH,
    sourceHealth: FIXED_HEALTH.pending,
  });
}

function errorStatus(detail: string): AdapterStatus {
  return withReadState(loadingStatus(), 'error', {
    backendState: 'connectable_endpoint',
    detail,
    mode: 'fixture',
    sourceHealth: FIXED_HEALTH.error,
  });
}

function backendAnswer(result: BackendResult & { ok: true }, localText: string): TurnResult {
  const { message, trace } = answerParts(result.data);
  const health: SourceHealthRecord =
    parseSourceHealth(trace?.source_health) ??
    parseSourceHealth(message?.source_health) ??
    result.sourceHealth;
  const status = withReadState(fixedAdapterStatus('chat'), result.readState, {
    backendState: 'connectable_endpoint',
    detail: result.mode,
    mode: result.mode,
    sourceHealth: health,
  });
  const body = message?.body;
  return {
    data: {
      context: answerContextLabel(status, result.data),
      text: typeof body === 'string' ? body : localText,
    },
    status,
  };
}

/** Routes the trimmed, non-empty `text` with the current provider settings. */
export async function routeTurn(text: string, llmRuntime: LlmRuntime): Promise<TurnResult> {
  const local = localFallbackAnswer(text);
  const record = buildTurnRecord(text, FIXED_HEALTH.manual);
  // No turn record could be built (no UUID source, a broken contract): the
  // turn is answered here, as after a failed request.
  if (!record.ok) return { data: local, status: errorStatus('error') };
  const result = await backendRequest(TURNS_PATH, { method: 'POST', body: record.value });
  if (result.ok) return backendAnswer(result, local.text);

  if (llmRuntime.hasApiKey) {
    const answered = await callModelProvider(text, llmRuntime);
    // A provider that gave no answer to use (none in time, a refused
    // redirect) is said in a sentence with its code; other failures by
    // their code.
    if (!answered.ok) {
      return {
        data: {
          context: `Tavimek · LLM ${llmRuntime.provider} con error`,
          text: `${local.text}${LLM_FAILURE_SENTENCE}${failureText(answered)}.`,
        },
        status: errorStatus('llm_error'),
      };
    }
    if (answered.value) return answered.value;
  }
  if (result.readState === 'pending') return { data: local, status: fixedAdapterStatus('chat') };
  return { data: local, status: errorStatus('error') };
}

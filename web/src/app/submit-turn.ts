// Submitting a chat turn from either composer. The frame owns every piece of
// state touched here (draft, entries, chat status, runtime pause); this
// function reads and writes it only through the given accessors, so it can
// run without rendering.
//
// Nothing happens while the runtime is paused or when the trimmed draft is
// empty. Otherwise the chat status becomes pending, the routed answer is
// awaited, the status becomes the answer's, the operator's entry and the
// answer's are appended (in that order) and only then is the draft cleared,
// and only if it still holds the text that was sent: what the operator typed
// while the answer was on its way is theirs and stays. Turns are not
// serialised: each appends its own pair when its answer comes.
import type { ChatEntry, RouteTurn } from '../chat/turn';
import { OPERATOR_CONTEXT } from '../chat/turn';
import type { LlmRuntime } from '../chat/llm-runtime';
import type { AdapterStatus } from '../status';
import { pendingAdapterStatus } from '../status';

export interface TurnState {
  readonly paused: boolean;
  readonly draft: string;
  readonly llmRuntime: LlmRuntime;
}

export interface TurnEffects {
  setStatus(status: AdapterStatus): void;
  append(entries: readonly [ChatEntry, ChatEntry]): void;
  /** Replaces the newest draft (not the one read at submission) with `next(draft)`. */
  updateDraft(next: (draft: string) => string): void;
}

/** Returns whether a turn was sent. */
export async function submitTurn(
  state: TurnState,
  effects: TurnEffects,
  routeTurn: RouteTurn,
): Promise<boolean> {
  if (state.paused) return false;
  const text = state.draft.trim();
  if (!text) return false;
  effects.setStatus(pendingAdapterStatus('chat'));
  const result = await routeTurn(text, state.llmRuntime);
  effects.setStatus(result.status);
  effects.append([
    { author: 'user', text, context: OPERATOR_CONTEXT },
    { author: 'tavimek', text: result.data.text, context: result.data.context },
  ]);
  effects.updateDraft((current) => (current === state.draft ? '' : current));
  return true;
}

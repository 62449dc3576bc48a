// The chat's records as the frame holds them: one bubble of the
// conversation, the result of routing one turn, and the router's signature.
import type { AdapterStatus } from '../status';
import type { LlmRuntime } from './llm-runtime';

export type ChatAuthor = 'user' | 'tavimek';

/** One bubble of the conversation; kept in memory only, never stored. */
export interface ChatEntry {
  readonly author: ChatAuthor;
  readonly text: string;
  /** The small upper-case label above the text ("Pelko", "Tavimek · NO LIVE" ...). */
  readonly context: string;
}

/** What routing one turn yields: the answer and the chat's new adapter status. */
export interface TurnResult {
  readonly data: { readonly context: string; readonly text: string };
  readonly status: AdapterStatus;
}

/** Routes the trimmed, non-empty operator text; resolves to an answer and never rejects. */
export type RouteTurn = (text: string, llmRuntime: LlmRuntime) => Promise<TurnResult>;

/** Label of the operator's own entries. */
export const OPERATOR_CONTEXT = 'Pelko';

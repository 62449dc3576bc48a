// A state word as a pill. Its colour is the status-tone rule of the word
// unless the caller fixes one (a pill whose colour must not follow its text,
// such as the Decision Core's signature state).
import type { StateTone } from '../status';
import { stateTone } from '../status';

export interface StatePillProps {
  readonly word: string;
  readonly tone?: StateTone;
}

export function StatePill({ word, tone }: StatePillProps) {
  return <span class={`state-pill ${tone ?? stateTone(word)}`}>{word}</span>;
}

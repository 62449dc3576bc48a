// The command center until its full screen (history drawer, quick actions,
// starter prompts) arrives: the chat status strip, the conversation and one
// composer, all driven by the frame. The screen keeps no conversation state.
import { SendHorizontal } from 'lucide-preact';
import { LogoMark } from '../components/LogoMark';
import type { AdapterStatus } from '../status';
import { SourceStatusStrip } from '../status';
import type { ChatEntry } from './turn';

export interface ChatScreenProps {
  readonly turns: readonly ChatEntry[];
  readonly adapterStatus: AdapterStatus;
  readonly draft: string;
  readonly disabled?: boolean;
  readonly onDraftChange: (text: string) => void;
  readonly onPrompt: (text: string) => void;
  readonly onReset: () => void;
  readonly onSubmit: (event?: Event) => void;
}

const PAUSED_PLACEHOLDER = 'Runtime pausado por owner...';

export function ChatScreen(props: ChatScreenProps) {
  const { turns, disabled = false } = props;
  const empty = turns.length === 0;
  return (
    <section
      class={empty ? 'surface welcome-surface' : 'surface command-chat'}
      aria-label={empty ? 'Entrada conversacional Tavimek' : 'Chat individual con Tavimek'}
    >
      <div class="chat-toolbar">
        <button type="button" class="glass-button" onClick={props.onReset}>
          + Nuevo chat
        </button>
      </div>
      <SourceStatusStrip status={props.adapterStatus} />
      {empty ? (
        <div class="chat-greeting">
          <LogoMark class="welcome-mark" />
          <h1>Hola Pelko, ¿qué coordinamos hoy?</h1>
          <p>Tavimek · Centro de Comando Operativo</p>
        </div>
      ) : (
        <ol class="chat-thread" aria-label="Conversación">
          {turns.map((turn, index) => (
            <li key={index} class={`chat-turn ${turn.author}`} data-author={turn.author}>
              <span class="chat-turn-context">
                {turn.context || (turn.author === 'user' ? 'Pelko' : 'Tavimek')}
              </span>
              <p class="chat-turn-text">{turn.text}</p>
            </li>
          ))}
        </ol>
      )}
      <form
        class={empty ? 'welcome-composer' : 'chat-composer'}
        onSubmit={(event) => props.onSubmit(event)}
      >
        <textarea
          aria-label="Cuéntale a Tavimek lo que quieres lograr"
          placeholder={
            disabled ? PAUSED_PLACEHOLDER : 'Cuéntale a Tavimek lo que quieres lograr...'
          }
          value={props.draft}
          disabled={disabled}
          onInput={(event) => props.onDraftChange(event.currentTarget.value)}
        />
        <button type="submit" class="send-button" aria-label="Enviar a Tavimek" disabled={disabled}>
          <SendHorizontal size={20} />
        </button>
      </form>
    </section>
  );
}

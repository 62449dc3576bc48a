// The command center. An empty conversation shows the greeting with the
// large composer and the starter prompts; once it has entries, the thread
// with its header and the compact composer. Both looks carry the chat's
// status strip and can open the history drawer. The screen keeps no
// conversation data: the frame passes everything in and receives every
// action. Entry texts are rendered as text, never as markup. When the looks
// swap (the first answer arrives, "Nuevo chat"), a user who was in the
// composer that goes is in the composer that comes.
import type { RefObject } from 'preact';
import { ChevronDown, SquarePen } from '../../components/icons';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { LogoMark } from '../../components/LogoMark';
import type { AdapterStatus } from '../../status';
import { fixedAdapterStatus, SourceStatusStrip } from '../../status';
import { STARTER_PROMPTS } from './chat-samples';
import { CompactComposer, WelcomeComposer } from './ChatComposers';
import { HistoryDrawer } from './HistoryDrawer';
import type { ChatEntry } from '../../chat/turn';
import { OPERATOR_CONTEXT } from '../../chat/turn';

export interface ChatScreenProps {
  readonly turns: readonly ChatEntry[];
  readonly adapterStatus?: AdapterStatus;
  readonly draft: string;
  readonly disabled?: boolean;
  readonly onDraftChange: (text: string) => void;
  readonly onPrompt: (text: string) => void;
  readonly onReset: () => void;
  readonly onSubmit: (event?: Event) => void;
}

function HistoryButton({ onOpen }: { readonly onOpen: () => void }) {
  return (
    <button type="button" class="glass-button" onClick={onOpen}>
      Historial
      <ChevronDown size={14} aria-hidden="true" />
    </button>
  );
}

function Thread({ turns }: { readonly turns: readonly ChatEntry[] }) {
  const list = useRef<HTMLOListElement>(null);
  // Keeps the newest answer in view as entries arrive.
  useEffect(() => {
    const element = list.current;
    if (element) element.scrollTop = element.scrollHeight;
  }, [turns.length]);
  return (
    <ol class="chat-thread" aria-label="Conversación" ref={list}>
      {turns.map((turn, index) => (
        <li key={index} class={`chat-turn ${turn.author}`} data-author={turn.author}>
          <span class="chat-turn-context">
            {turn.context || (turn.author === 'user' ? OPERATOR_CONTEXT : 'Tavimek')}
          </span>
          <p class="chat-turn-text">{turn.text}</p>
        </li>
      ))}
    </ol>
  );
}

const COMPOSERS = '.welcome-composer, .chat-composer';

/**
 * Carries the keyboard focus from one look's composer to the other's. The
 * composer that goes is removed with its field, and the focus would fall to
 * the page: whatever the user typed next (typing on while the first answer
 * is on its way, say) would be lost. The old composer is read during the
 * render that swaps the looks, while it is still in the document.
 */
function useComposerFocusAcrossLooks(section: RefObject<HTMLElement | null>, emptyLook: boolean) {
  const shownLook = useRef(emptyLook);
  const composerHadFocus = useRef(false);
  if (shownLook.current !== emptyLook) {
    shownLook.current = emptyLook;
    const active = document.activeElement;
    composerHadFocus.current = Boolean(
      active && section.current?.querySelector(COMPOSERS)?.contains(active),
    );
  }
  useLayoutEffect(() => {
    if (!composerHadFocus.current) return;
    composerHadFocus.current = false;
    section.current
      ?.querySelector(COMPOSERS)
      ?.querySelector<HTMLElement>('textarea, input')
      ?.focus();
  }, [section, emptyLook]);
}

export function ChatScreen(props: ChatScreenProps) {
  const { turns, disabled = false } = props;
  const section = useRef<HTMLElement>(null);
  useComposerFocusAcrossLooks(section, turns.length === 0);
  const status = props.adapterStatus ?? fixedAdapterStatus('chat');
  const [historyOpen, setHistoryOpen] = useState(false);
  const openHistory = () => setHistoryOpen(true);
  const composer = {
    draft: props.draft,
    disabled,
    onDraftChange: props.onDraftChange,
    onSubmit: props.onSubmit,
  };
  const drawer = historyOpen && (
    <HistoryDrawer
      onPrompt={props.onPrompt}
      onReset={props.onReset}
      onClose={() => setHistoryOpen(false)}
    />
  );

  if (turns.length === 0) {
    return (
      <section
        class="surface welcome-surface"
        aria-label="Entrada conversacional Tavimek"
        ref={section}
      >
        {drawer}
        <div class="chat-toolbar">
          <HistoryButton onOpen={openHistory} />
          <button type="button" class="glass-button" onClick={props.onReset}>
            + Nuevo chat
          </button>
        </div>
        <SourceStatusStrip status={status} />
        <div class="chat-greeting">
          <LogoMark class="welcome-mark" />
          <h1>Hola Pelko, ¿qué coordinamos hoy?</h1>
          <p>Tavimek · Centro de Comando Operativo</p>
        </div>
        <WelcomeComposer {...composer} />
        <div class="prompt-strip" role="group" aria-label="Prompts de arranque">
          {STARTER_PROMPTS.map((prompt) => (
            <button key={prompt} type="button" onClick={() => props.onPrompt(prompt)}>
              {prompt}
            </button>
          ))}
        </div>
      </section>
    );
  }

  return (
    <section class="surface command-chat" aria-label="Chat individual con Tavimek" ref={section}>
      {drawer}
      <header class="chat-header">
        <LogoMark class="chat-mark" />
        <div class="chat-header-title">
          <h1>Tavimek</h1>
          <p>Centro de Comando Operativo · conversación activa</p>
        </div>
        <div class="chat-header-actions">
          <HistoryButton onOpen={openHistory} />
          <button type="button" class="glass-button" onClick={props.onReset}>
            <SquarePen size={14} aria-hidden="true" />
            Nuevo chat
          </button>
        </div>
      </header>
      <SourceStatusStrip status={status} />
      <Thread turns={turns} />
      <CompactComposer {...composer} onPrompt={props.onPrompt} />
    </section>
  );
}

// The two composers of the chat screen. Both submit through the frame's
// handler and only through their send button or, in the one-line input,
// Return; Return in the large text area inserts a line break. The other
// buttons of the rows (attach, modes, work folder) do nothing yet. Every
// button except the send button is type="button", so none of them can
// become the form's default button.
import { ChevronDown, Paperclip, Plus, SendHorizontal } from '../../components/icons';
import type { TargetedEvent } from 'preact';
import { markNextPaint } from '../../latency-marks';
import { QUICK_ACTIONS } from './chat-samples';

export interface ComposerProps {
  readonly draft: string;
  readonly disabled: boolean;
  readonly onDraftChange: (text: string) => void;
  readonly onSubmit: (event?: Event) => void;
}

const PAUSED_PLACEHOLDER = 'Runtime pausado por owner...';

function SendButton({ disabled }: { readonly disabled: boolean }) {
  return (
    <button type="submit" class="send-button" aria-label="Enviar a Tavimek" disabled={disabled}>
      <SendHorizontal size={20} aria-hidden="true" />
    </button>
  );
}

function ModeButton({ label }: { readonly label: string }) {
  return (
    <button type="button" class="composer-mode">
      {label}
      <ChevronDown size={14} aria-hidden="true" />
    </button>
  );
}

const submitWith =
  (onSubmit: ComposerProps['onSubmit']) => (event: TargetedEvent<HTMLFormElement, Event>) =>
    onSubmit(event);

/** The large composer of the empty look. */
export function WelcomeComposer(props: ComposerProps) {
  return (
    <form class="welcome-composer" onSubmit={submitWith(props.onSubmit)}>
      <textarea
        class="typing-field"
        aria-label="Cuéntale a Tavimek lo que quieres lograr"
        placeholder={
          props.disabled ? PAUSED_PLACEHOLDER : 'Cuéntale a Tavimek lo que quieres lograr...'
        }
        value={props.draft}
        disabled={props.disabled}
        onInput={(event) => {
          markNextPaint('composer-key', event);
          props.onDraftChange(event.currentTarget.value);
        }}
      />
      <div class="composer-row">
        <button type="button" class="icon-soft" aria-label="Adjuntar evidencia">
          <Paperclip size={18} aria-hidden="true" />
        </button>
        <ModeButton label="Modo automático" />
        <ModeButton label="Auto" />
        <SendButton disabled={props.disabled} />
      </div>
    </form>
  );
}

/** The compact composer of the thread look, with the quick actions above it. */
export function CompactComposer(
  props: ComposerProps & { readonly onPrompt: (text: string) => void },
) {
  return (
    <form class="chat-composer" onSubmit={submitWith(props.onSubmit)}>
      <div class="quick-actions" role="group" aria-label="Acciones rápidas">
        {QUICK_ACTIONS.map((action) => (
          <button key={action} type="button" onClick={() => props.onPrompt(action)}>
            {action}
          </button>
        ))}
      </div>
      <div class="composer-row">
        <button type="button" class="icon-soft" aria-label="Adjuntar">
          <Plus size={18} aria-hidden="true" />
        </button>
        <input
          type="text"
          class="typing-field"
          aria-label="Pregúntale a Tavimek"
          placeholder={props.disabled ? PAUSED_PLACEHOLDER : 'Pregúntale a Tavimek...'}
          value={props.draft}
          disabled={props.disabled}
          onInput={(event) => {
            markNextPaint('composer-key', event);
            props.onDraftChange(event.currentTarget.value);
          }}
        />
        <button type="button" class="composer-mode">
          + carpeta de trabajo
        </button>
        <ModeButton label="Modo automático" />
        <SendButton disabled={props.disabled} />
      </div>
    </form>
  );
}

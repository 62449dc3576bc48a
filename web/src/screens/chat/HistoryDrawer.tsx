// The history drawer of the chat screen ("Historial de chats"): a floating
// panel over the screen's top-left corner with a search over the sample
// conversations. Choosing a row puts its prompt into the draft (nothing is
// sent) and closes the drawer; "Nuevo" starts a new chat and closes it.
// While it is open focus stays inside, starting at the search box; Escape
// closes it whatever the search holds (a search is no work to lose), and
// focus goes back to the button that opened it.
import { Clock } from '../../components/icons';
import { useRef, useState } from 'preact/hooks';
import { useFocusTrap } from '../../components/useFocusTrap';
import { searchHistory } from './chat-samples';

export interface HistoryDrawerProps {
  readonly onPrompt: (text: string) => void;
  readonly onReset: () => void;
  readonly onClose: () => void;
}

export function HistoryDrawer({ onPrompt, onReset, onClose }: HistoryDrawerProps) {
  const [query, setQuery] = useState('');
  const matches = searchHistory(query);
  const drawer = useRef<HTMLElement>(null);
  useFocusTrap(drawer, { initial: '.chat-history-search', onEscape: onClose });
  return (
    <aside class="chat-history-panel" aria-label="Historial de chats" ref={drawer}>
      <header class="chat-history-head">
        <div>
          <small>Tavimek</small>
          <h2>Historial</h2>
        </div>
        <button
          type="button"
          class="glass-button"
          onClick={() => {
            onReset();
            onClose();
          }}
        >
          Nuevo
        </button>
      </header>
      <input
        type="search"
        class="chat-history-search"
        aria-label="Buscar en tus chats"
        placeholder="Buscar operación..."
        value={query}
        onInput={(event) => setQuery(event.currentTarget.value)}
      />
      <p class="chat-history-caption">Proyecto activo · snapshot local</p>
      {matches.length === 0 ? (
        <p class="chat-history-empty">Sin coincidencias en snapshot.</p>
      ) : (
        <ul class="chat-history-list">
          {matches.map((sample, index) => (
            <li key={sample.title}>
              <button
                type="button"
                class={index === 0 ? 'chat-history-row active' : 'chat-history-row'}
                onClick={() => {
                  onPrompt(sample.prompt);
                  onClose();
                }}
              >
                <strong class="chat-history-title">{sample.title}</strong>
                <small class="chat-history-meta">
                  <Clock size={12} aria-hidden="true" />
                  {`${sample.scope} · ${sample.time}`}
                </small>
              </button>
            </li>
          ))}
        </ul>
      )}
      <button type="button" class="glass-button chat-history-close" onClick={onClose}>
        Cerrar historial
      </button>
    </aside>
  );
}

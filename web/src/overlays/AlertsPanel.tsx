// The alerts overlay opened from the top bar: counts, category filters, a
// read mark per alert and an action message. Its state is created when the
// panel opens and dropped when it closes, so reopening shows every alert
// unread under "Todas"; nothing is stored. Its own close button and Escape
// close it (it holds nothing typed); a click on the backdrop does nothing.
// Focus stays inside while it is open, starting at the close button, and
// returns to the opener when it closes.
import './alerts-panel.css';
import { CheckCheck, ExternalLink, X } from '../components/icons';
import { useRef, useState } from 'preact/hooks';
import { ActionButton } from '../components/ActionButton';
import { useFocusTrap } from '../components/useFocusTrap';
import { StatePill } from '../components/StatePill';
import type { AlertItem } from '../sample-day';
import {
  ALERT_FILTERS,
  ALL_ALERTS,
  ALL_READ_MESSAGE,
  FIRST_ALERT_MESSAGE,
  alertCounts,
  openedContextMessage,
  shownAlerts,
} from './alerts-panel';

export interface AlertsPanelProps {
  readonly alerts: readonly AlertItem[];
  readonly onClose: () => void;
}

export function AlertsPanel({ alerts, onClose }: AlertsPanelProps) {
  const [filter, setFilter] = useState<string>(ALL_ALERTS);
  const [read, setRead] = useState<ReadonlySet<string>>(() => new Set());
  const [message, setMessage] = useState(FIRST_ALERT_MESSAGE);
  const counts = alertCounts(alerts, read);
  const shown = shownAlerts(alerts, filter);
  const panel = useRef<HTMLElement>(null);
  useFocusTrap(panel, { initial: '.overlay-head .round-control', onEscape: onClose });

  const markAll = () => {
    setRead(new Set(alerts.map((alert) => alert.title)));
    setMessage(ALL_READ_MESSAGE);
  };
  const open = (alert: AlertItem) => {
    setRead((titles) => new Set(titles).add(alert.title));
    setMessage(openedContextMessage(alert));
  };

  return (
    <div class="overlay-backdrop alert-overlay" role="presentation">
      <aside class="alerts-panel dark-alerts" aria-label="Alertas Tavimek" ref={panel}>
        <header class="overlay-head">
          <div>
            <StatePill word="Alertas" tone="red" />
            <h2>Alertas</h2>
          </div>
          <div class="mockup-card-actions">
            <ActionButton label="Marcar leidas" icon={CheckCheck} onClick={markAll} />
            <button
              type="button"
              class="round-control"
              aria-label="Cerrar alertas"
              onClick={onClose}
            >
              <X size={18} />
            </button>
          </div>
        </header>
        <ul class="alert-summary">
          <li>{`${counts.total} en total`}</li>
          <li>{`${counts.urgent} urgentes`}</li>
          <li>{`${counts.unread} sin leer`}</li>
        </ul>
        <div class="alert-filters" role="group" aria-label="Filtrar alertas">
          {ALERT_FILTERS.map((label) => (
            <button
              key={label}
              type="button"
              class={label === filter ? 'active' : undefined}
              aria-pressed={label === filter}
              onClick={() => setFilter(label)}
            >
              {label === ALL_ALERTS ? `${label} ${counts.total}` : label}
            </button>
          ))}
        </div>
        <p class="alert-note" role="status">
          {message}
        </p>
        {shown.length === 0 ? (
          <p class="alert-note">Sin alertas para este filtro.</p>
        ) : (
          <ul class="alert-list">
            {shown.map((alert) => (
              <li
                key={alert.title}
                class={read.has(alert.title) ? 'alert-card is-read' : 'alert-card'}
              >
                <p class="alert-card-top">
                  <span>{alert.category}</span>
                  <StatePill word={alert.priority} />
                </p>
                <h3>{alert.title}</h3>
                <p>{alert.context}</p>
                <small>{alert.meta}</small>
                <ActionButton
                  label="Abrir contexto"
                  icon={ExternalLink}
                  onClick={() => open(alert)}
                />
              </li>
            ))}
          </ul>
        )}
      </aside>
    </div>
  );
}

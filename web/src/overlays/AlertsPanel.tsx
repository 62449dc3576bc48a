// The alerts overlay opened from the top bar. Filters and read marks arrive
// later; for now it lists the snapshot's alerts, each priority coloured by
// the status-tone rule. Only its own close button closes it.
import { X } from 'lucide-preact';
import type { AlertItem } from '../fixtures';
import { stateTone } from '../status';

export interface AlertsPanelProps {
  readonly alerts: readonly AlertItem[];
  readonly onClose: () => void;
}

export function AlertsPanel({ alerts, onClose }: AlertsPanelProps) {
  return (
    <div class="alert-overlay" role="presentation">
      <aside class="alerts-panel dark-alerts" aria-label="Alertas Tavimek">
        <header class="overlay-head">
          <div>
            <span class="state-pill red">Alertas</span>
            <h2>Alertas</h2>
          </div>
          <button type="button" class="round-control" aria-label="Cerrar alertas" onClick={onClose}>
            <X size={18} />
          </button>
        </header>
        <p class="alert-note">{`${alerts.length} en total · snapshot local`}</p>
        <ul class="alert-list">
          {alerts.map((alert) => (
            <li key={alert.title} class="alert-card">
              <p class="alert-card-top">
                <span>{alert.category}</span>
                <span class={`state-pill ${stateTone(alert.priority)}`}>{alert.priority}</span>
              </p>
              <h3>{alert.title}</h3>
              <p>{alert.context}</p>
              <small>{alert.meta}</small>
            </li>
          ))}
        </ul>
      </aside>
    </div>
  );
}

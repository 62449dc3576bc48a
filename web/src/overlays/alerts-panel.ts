// What the alerts panel computes from its list: the three counts, the
// filter labels and which alerts a filter shows, and the action messages.
// Pure functions; they never throw.
import type { AlertItem } from '../sample-day';

/** The category filters after "Todas"; the trailing numbers are part of the labels. */
export const ALERT_FILTERS = [
  'Todas',
  'Seguridad 1',
  'Field Core 1',
  'Evaluación 1',
  'Escenarios 1',
  'Contratos 1',
] as const;

export const ALL_ALERTS = ALERT_FILTERS[0];

export const FIRST_ALERT_MESSAGE = 'Selecciona una alerta para abrir su contexto operativo.';
export const ALL_READ_MESSAGE = 'Alertas marcadas como leidas en esta sesion.';

export interface AlertCounts {
  readonly total: number;
  readonly urgent: number;
  readonly unread: number;
}

export function alertCounts(alerts: readonly AlertItem[], read: ReadonlySet<string>): AlertCounts {
  return {
    total: alerts.length,
    urgent: alerts.filter((alert) => alert.priority === 'URGENTE').length,
    unread: alerts.filter((alert) => !read.has(alert.title)).length,
  };
}

/** "Todas" shows every alert; another filter those whose category begins its label. */
export function shownAlerts(alerts: readonly AlertItem[], filter: string): readonly AlertItem[] {
  if (filter === ALL_ALERTS) return alerts;
  const label = filter.toLowerCase();
  return alerts.filter((alert) => label.startsWith(alert.category.toLowerCase()));
}

export function openedContextMessage(alert: AlertItem): string {
  return `Contexto abierto: ${alert.meta}. Siguiente accion lista para Human Gate.`;
}

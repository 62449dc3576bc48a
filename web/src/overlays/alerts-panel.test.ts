import { describe, expect, it } from 'vitest';
import type { AlertItem } from '../sample-day';
import { loadSampleDay } from '../sample-day';
import { ALERT_FILTERS, alertCounts, openedContextMessage, shownAlerts } from './alerts-panel';

const alerts = loadSampleDay().derived.alerts;
const titles = (list: readonly AlertItem[]) => list.map((alert) => alert.category);

// The alert list itself is built and checked with the sample day.
describe('counts', () => {
  it.each([
    ['nothing read', [], { total: 5, urgent: 1, unread: 5 }],
    ['the first read', ['Llave de agente requiere Human Gate'], { total: 5, urgent: 1, unread: 4 }],
    ['every title read', alerts.map((a) => a.title), { total: 5, urgent: 1, unread: 0 }],
    ['a title not in the list', ['Otra alerta'], { total: 5, urgent: 1, unread: 5 }],
  ])('with %s', (_, read, counts) => {
    expect(alertCounts(alerts, new Set(read))).toEqual(counts);
  });
});

describe('filters', () => {
  it.each([
    ['Todas', ['Seguridad', 'Field Core', 'Evaluación', 'Escenarios', 'Contratos']],
    ['Seguridad 1', ['Seguridad']],
    ['Field Core 1', ['Field Core']],
    ['Evaluación 1', ['Evaluación']],
    ['Escenarios 1', ['Escenarios']],
    ['Contratos 1', ['Contratos']],
  ])('"%s" shows %j', (filter, categories) => {
    expect(ALERT_FILTERS).toContain(filter);
    expect(titles(shownAlerts(alerts, filter))).toEqual(categories);
  });

  it('matches a category at the start of the label, whatever its case', () => {
    const lower = [{ ...alerts[0]!, category: 'seguridad' }];
    expect(shownAlerts(lower, 'Seguridad 1')).toHaveLength(1);
    expect(shownAlerts(lower, 'Contratos 1')).toHaveLength(0);
  });
});

it('names the alert source in the opened-context message', () => {
  expect(openedContextMessage(alerts[1]!)).toBe(
    'Contexto abierto: Field Core · Evidencia. Siguiente accion lista para Human Gate.',
  );
});

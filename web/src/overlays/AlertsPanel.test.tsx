import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import { loadSampleDay } from '../sample-day';
import { AlertsPanel } from './AlertsPanel';

afterEach(cleanup);

const alerts = loadSampleDay().derived.alerts;

function open(list = alerts) {
  let closed = 0;
  render(<AlertsPanel alerts={list} onClose={() => (closed += 1)} />);
  const panel = screen.getByRole('complementary', { name: 'Alertas Tavimek' });
  const summary = () =>
    [...panel.querySelectorAll('.alert-summary li')].map((li) => li.textContent);
  const cards = () => [...panel.querySelectorAll<HTMLElement>('.alert-card')];
  const message = () => within(panel).getByRole('status').textContent;
  const button = (name: string) => within(panel).getByRole('button', { name });
  return { panel, summary, cards, message, button, closed: () => closed };
}

it('opens with the counts, "Todas 5" selected and the first message', () => {
  const { summary, cards, message, panel } = open();
  expect(summary()).toEqual(['5 en total', '1 urgentes', '5 sin leer']);
  expect(cards()).toHaveLength(5);
  const filters = within(panel).getByRole('group', { name: 'Filtrar alertas' });
  expect(
    within(filters)
      .getAllByRole('button')
      .map((b) => b.textContent),
  ).toEqual([
    'Todas 5',
    'Seguridad 1',
    'Field Core 1',
    'Evaluación 1',
    'Escenarios 1',
    'Contratos 1',
  ]);
  expect(within(filters).getByRole('button', { pressed: true }).textContent).toBe('Todas 5');
  expect(message()).toBe('Selecciona una alerta para abrir su contexto operativo.');
  expect(cards().map((c) => c.querySelector('.state-pill')?.className)).toEqual([
    'state-pill red',
    'state-pill amber',
    'state-pill amber',
    'state-pill cyan',
    'state-pill cyan',
  ]);
});

it('marks one alert read with "Abrir contexto", then all with "Marcar leidas"', () => {
  const { summary, cards, message, button } = open();
  fireEvent.click(within(cards()[0]!).getByRole('button', { name: 'Abrir contexto' }));
  expect(summary()[2]).toBe('4 sin leer');
  expect(cards().map((c) => c.className)).toEqual([
    'alert-card is-read',
    ...Array(4).fill('alert-card'),
  ]);
  expect(message()).toBe(
    'Contexto abierto: Rezera · AgentAccessGrant. Siguiente accion lista para Human Gate.',
  );
  fireEvent.click(within(cards()[0]!).getByRole('button', { name: 'Abrir contexto' }));
  expect(summary()[2]).toBe('4 sin leer');
  fireEvent.click(button('Marcar leidas'));
  expect(summary()).toEqual(['5 en total', '1 urgentes', '0 sin leer']);
  expect(cards().every((c) => c.classList.contains('is-read'))).toBe(true);
  expect(message()).toBe('Alertas marcadas como leidas en esta sesion.');
});

it('filters by category and back to all', () => {
  const { cards, button } = open();
  fireEvent.click(button('Contratos 1'));
  expect(cards().map((c) => c.querySelector('h3')?.textContent)).toEqual([
    'Desktop consume fixtures contractuales',
  ]);
  expect(button('Contratos 1').getAttribute('aria-pressed')).toBe('true');
  fireEvent.click(button('Todas 5'));
  expect(cards()).toHaveLength(5);
});

it('says so when a filter shows no alert', () => {
  const { panel, button } = open(alerts.slice(0, 1));
  fireEvent.click(button('Contratos 1'));
  expect(panel.querySelectorAll('.alert-card')).toHaveLength(0);
  expect(within(panel).getByText('Sin alertas para este filtro.')).toBeTruthy();
});

it('closes only through its close button', () => {
  const { button, closed } = open();
  fireEvent.click(screen.getByRole('presentation'));
  expect(closed()).toBe(0);
  fireEvent.click(button('Cerrar alertas'));
  expect(closed()).toBe(1);
});

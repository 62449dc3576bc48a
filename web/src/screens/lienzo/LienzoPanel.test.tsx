import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import { LienzoPanel } from './LienzoPanel';

afterEach(cleanup);

function lienzo() {
  render(<LienzoPanel />);
  const shell = screen.getByRole('region', { name: 'Lienzo Tavimek' });
  const box = within(shell).getByRole('searchbox', {
    name: 'Buscar o cargar fuente en el lienzo',
  }) as HTMLInputElement;
  const type = (text: string) => fireEvent.input(box, { target: { value: text } });
  const press = (name: string) => fireEvent.click(within(shell).getByRole('button', { name }));
  const cards = () =>
    [...shell.querySelectorAll('.canvas-result')].map((card) => [
      card.querySelector('span')?.textContent,
      card.querySelector('h2')?.textContent,
    ]);
  const count = () => shell.querySelector('.canvas-count strong')?.textContent;
  const message = () => within(shell).getByRole('status').textContent;
  const loaded = () => shell.querySelector('.canvas-loaded')?.textContent ?? null;
  return { shell, box, type, press, cards, count, message, loaded };
}

it('starts with eight cards, the first message and nothing loaded', () => {
  const { cards, count, message, loaded, box } = lienzo();
  expect(cards().map(([type]) => type)).toEqual([
    ...Array(4).fill('Workspace'),
    ...Array(4).fill('Alerta'),
  ]);
  expect(count()).toBe('8');
  expect(message()).toBe('Pega una URL, sube contexto o busca dentro del snapshot operativo.');
  expect(loaded()).toBeNull();
  expect(box.placeholder).toBe(
    'Busca Ostrel, Dunmara, alerta, ruta, reporte, folio o pega una URL...',
  );
});

it('filters on every keystroke and shows the empty-result card', () => {
  const { type, cards, count } = lienzo();
  type('urgente');
  expect(cards()).toEqual([['Alerta', 'Llave de agente requiere Human Gate']]);
  type('zzz');
  expect(count()).toBe('0');
  expect(cards()).toEqual([['Sin coincidencias', 'No encontré ese término en el snapshot local']]);
});

it('"Cargar" loads the trimmed query as the first entry and shows it in the summary', () => {
  const { type, press, cards, message, loaded, count } = lienzo();
  press('Cargar');
  expect(message()).toBe('Escribe una URL, folio, persona, alerta o tema para cargarlo.');
  expect(loaded()).toBeNull();
  type('  ruta 5 ');
  press('Cargar');
  expect(message()).toBe('Lienzo cargado con ruta 5. Busca dentro del contexto combinado.');
  expect(loaded()).toBe('ruta 5');
  expect(cards()).toEqual([['URL', 'Fuente cargada']]);
  expect(count()).toBe('1');
  type('');
  expect(cards()[0]).toEqual(['URL', 'Fuente cargada']);
  expect(count()).toBe('8');
});

it.each([
  ['Archivo', 'Carga de archivo preparada; falta selector nativo en updater 0.1.1.'],
  ['Agente', 'Agente listo: abre Chat para razonar sobre los resultados filtrados.'],
])('"%s" only changes the message', (name, text) => {
  const { press, message, count } = lienzo();
  press(name);
  expect(message()).toBe(text);
  expect(count()).toBe('8');
});

it('shows typed markup as text, never as elements', () => {
  const { shell, type, press, loaded } = lienzo();
  const markup = '<img src=x onerror="window.hit=1"><b>negrita</b>';
  type(markup);
  press('Cargar');
  expect(loaded()).toBe(markup);
  expect(shell.querySelector('img, b')).toBeNull();
  expect(within(shell).getAllByText(markup).length).toBeGreaterThan(0);
});

import { cleanup, render, screen, within } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import { loadSampleDay } from '../../sample-day';
import { buildDisplayModel } from '../../sample-day/display-model';
import { pressEveryButton } from '../../testing/press-every-button';
import { ScenariosScreen } from './ScenariosScreen';

afterEach(cleanup);

const sources = (root: HTMLElement) =>
  [...root.querySelectorAll('.scenario-sources li')].map((li) => [
    li.querySelector('.metric-label')?.textContent,
    li.querySelector('strong')?.textContent,
    li.querySelector('p')?.textContent,
  ]);

it('shows the six context sources computed from the sample day', () => {
  render(<ScenariosScreen />);
  const root = screen.getByRole('region', { name: 'Escenarios' });
  expect(sources(root)).toEqual([
    ['Histórico', '12 cierres', 'Patrones y deuda acumulada'],
    ['Día', '4 cards', 'Avance, bloqueos y evidencia'],
    ['Mañana', '6 borradores', 'Continuidad sugerida'],
    ['Metas', '80%', 'Visitas completadas con evidencia'],
    ['Evaluación', '82%', 'Evidencia suficiente, pero el dia va bajo plan.'],
    ['Memoria', 'Letta + Obsidian + Supabase', 'Contexto conversacional y operativo'],
  ]);
});

it('shows "Sin nota" when the evaluation snapshot has none', () => {
  const day = loadSampleDay();
  const model = buildDisplayModel({
    scenario: day.records.reviews.scenario,
    workCardCount: 4,
    checkpoint: day.records.work.checkpoint,
    kpi: day.records.work.kpi,
    evaluation: { score: 82, note: null },
    dossier: day.records.people.rhDossier,
    point: day.records.field.point,
    coordinate: day.derived.coordinate,
    window: day.derived.window,
    grant: { ...day.records.grant, tenant_scope: [...day.records.grant.tenant_scope] },
  });
  render(<ScenariosScreen sources={model.scenarioSources} />);
  expect(sources(screen.getByRole('region', { name: 'Escenarios' }))[4]).toEqual([
    'Evaluación',
    '82%',
    'Sin nota',
  ]);
});

it('tints the three options and lists the canvas, blocks and memory; no button acts', () => {
  render(<ScenariosScreen />);
  const root = screen.getByRole('region', { name: 'Escenarios' });
  expect(
    [...root.querySelectorAll('.scenario-option-card')].map((c) => [
      c.classList[2],
      c.querySelector('.scenario-confidence')?.textContent,
    ]),
  ).toEqual([
    ['green', '82% confianza narrativa'],
    ['amber', '74% confianza narrativa'],
    ['cyan', '61% confianza narrativa'],
  ]);
  expect(root.querySelectorAll('.canvas-block')).toHaveLength(3);
  expect(within(root).getByRole('list', { name: 'Bloques permitidos' }).children).toHaveLength(7);
  expect(root.querySelectorAll('.memory-sources li')).toHaveLength(4);
  expect(within(root).getAllByRole('complementary')).toHaveLength(1);
  expect(pressEveryButton(root)).toEqual([]);
});

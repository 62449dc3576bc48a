import { cleanup, render, screen, within } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import { pressEveryButton } from '../../testing/press-every-button';
import { EvaluationScreen } from './EvaluationScreen';

afterEach(cleanup);

it('shows three evaluation cards and the drifts coloured by their state; no button acts', () => {
  render(<EvaluationScreen />);
  const root = screen.getByRole('region', { name: 'Evaluación' });
  expect([...root.querySelectorAll('.evaluation-score')].map((s) => s.textContent)).toEqual([
    '92%',
    '68%',
    '54%',
  ]);
  const drifts = within(root).getByRole('region', { name: 'Drifts recurrentes' });
  expect(
    [...drifts.querySelectorAll('.state-pill')].map((p) => [p.textContent, p.className]),
  ).toEqual([
    ['Riesgo', 'state-pill red'],
    ['Validacion', 'state-pill amber'],
  ]);
  expect(pressEveryButton(root)).toEqual([]);
});

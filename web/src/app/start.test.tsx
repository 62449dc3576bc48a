import { cleanup, screen } from '@testing-library/preact';
import { render } from 'preact';
import { afterEach, describe, expect, it } from 'vitest';
import { ContractValidationError, Goal, validate } from '../contracts';
import { loadSampleDay } from '../sample-day';
import type { SampleDay } from '../sample-day';
import { parseSampleDay } from '../sample-day/shipped-day';
import { startApp } from './start';

let root: HTMLElement;

afterEach(() => {
  render(null, root);
  root.remove();
  cleanup();
});

function mount(load?: Parameters<typeof startApp>[1]) {
  root = document.body.appendChild(document.createElement('div'));
  return startApp(root, load);
}

describe('startApp', () => {
  it('draws the frame with the sample day once it has loaded', () => {
    expect(mount()).toBe(true);
    expect(root.querySelector('.app-frame')?.getAttribute('data-fixture-mode')).toBe('true');
    expect(screen.getByRole('navigation', { name: 'Navegacion Tavimek' })).toBeTruthy();
    // The sample day's fixed status rows reach the sidebar.
    expect(screen.getByText('5 check-ins de muestra')).toBeTruthy();
  });

  it('shows why instead of a blank window when a sample record breaks its contract', () => {
    const failure = new ContractValidationError('Goal', [
      { path: 'title', message: 'expected at least 1 character' },
      { path: '', message: '<b>not markup</b>' },
    ]);
    const drawn = mount(() => {
      throw failure;
    });

    expect(drawn).toBe(false);
    expect(root.querySelector('[data-fixture-mode]')).toBeNull();
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toContain('No se pudo cargar el día de muestra');
    const issues = screen.getByRole('list', { name: 'Problemas de validación' });
    expect(Array.from(issues.children, (li) => li.textContent)).toEqual([
      'title: expected at least 1 character',
      '<b>not markup</b>',
    ]);
    expect(alert.querySelector('b')).toBeNull();
    expect(alert.textContent).toContain(failure.message);
  });

  // Real failures rather than thrown stand-ins: a sample day whose text
  // cannot be read, and one whose goal breaks its contract.
  it.each([
    ['cut short', '{"records": {', /JSON/],
    [
      'without its display model',
      '{"records": {}, "derived": {}}',
      /sample_day_incomplete:displayModel/,
    ],
  ])('shows why when the shipped sample day is %s', (_, text, reason) => {
    expect(mount(() => parseSampleDay(text) as SampleDay)).toBe(false);
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toContain('el día de muestra no se pudo construir');
    expect(alert.textContent).toMatch(reason);
    expect(root.querySelector('[data-fixture-mode]')).toBeNull();
  });

  it('lists the problem of a sample record that really breaks its contract', () => {
    const { goal } = loadSampleDay().records.work;
    mount(() => {
      validate(Goal, { ...goal, title: '' }, 'Goal');
      return loadSampleDay();
    });
    expect(screen.getByRole('alert').textContent).toContain('no cumple su contrato');
    const issues = screen.getByRole('list', { name: 'Problemas de validación' });
    expect(Array.from(issues.children, (li) => li.textContent)).toEqual([
      'title: expected at least 1 character',
    ]);
  });

  it('shows the message of any other start-up failure', () => {
    mount(() => {
      throw new RangeError('fixture_time_hour_out_of_range:24');
    });
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toContain('No se pudo cargar el día de muestra');
    expect(alert.textContent).toContain('fixture_time_hour_out_of_range:24');
    expect(screen.queryByRole('list')).toBeNull();
  });
});

import { cleanup, render, screen } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import { AppFrame } from './AppFrame';

afterEach(cleanup);

it('renders the frame in sample-data mode with the logo, product name and data source', () => {
  const { container } = render(<AppFrame sourceBadge="Fixture contractual · snapshot · 11:12" />);
  const frame = container.firstElementChild as HTMLElement;
  expect(frame.className).toBe('app-frame');
  expect(frame.dataset).toMatchObject({ fixtureMode: 'true', theme: 'day' });

  const logo = screen.getByRole('img', { name: 'Tavimek logo' });
  expect(frame.contains(logo)).toBe(true);
  expect(logo.getAttribute('viewBox')).toBe('0 0 308 256');
  expect(Array.from(logo.children, (child) => child.getAttribute('class'))).toEqual([
    'mark-stroke',
    'mark-axis',
    'mark-node',
    'mark-node',
    'mark-pivot',
  ]);

  expect(screen.getByText('Tavimek Desktop Shell P0')).toBeTruthy();
  expect(screen.getByRole('main').textContent).toContain('Datos de muestra');
  expect(screen.getByText('Fixture contractual · snapshot · 11:12')).toBeTruthy();
});

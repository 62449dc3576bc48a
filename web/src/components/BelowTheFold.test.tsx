import { cleanup, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { afterFirstPaint } from '../testing/after-first-paint';
import { BelowTheFold } from './BelowTheFold';

afterEach(cleanup);

function Screen() {
  return (
    <section aria-label="Pantalla">
      <h2>Arriba</h2>
      <BelowTheFold>
        <h2>Abajo</h2>
        <button type="button">Desplegar</button>
      </BelowTheFold>
    </section>
  );
}

describe('BelowTheFold', () => {
  it('leaves its part out of the first frame and adds it after, in document order', async () => {
    render(<Screen />);
    const headings = () => screen.queryAllByRole('heading').map((h) => h.textContent);
    expect(headings()).toEqual(['Arriba']);
    expect(screen.queryByRole('button', { name: 'Desplegar' })).toBeNull();
    await afterFirstPaint();
    expect(headings()).toEqual(['Arriba', 'Abajo']);
    expect(screen.getByRole('region', { name: 'Pantalla' }).lastElementChild?.textContent).toBe(
      'Desplegar',
    );
  });

  it('a screen closed before its first frame draws nothing later and reports nothing', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { unmount, container } = render(<Screen />);
    unmount();
    await afterFirstPaint();
    expect(container.innerHTML).toBe('');
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
  });
});

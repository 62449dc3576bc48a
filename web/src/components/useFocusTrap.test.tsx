import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { useRef, useState } from 'preact/hooks';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { FocusTrapOptions } from './useFocusTrap';
import { useFocusTrap } from './useFocusTrap';

// An opener outside, and an overlay whose disabled button Tab must skip.
function Host(options: FocusTrapOptions) {
  const [open, setOpen] = useState(false);
  return (
    <div>
      <button type="button" onClick={() => setOpen(true)}>
        abrir
      </button>
      <button type="button">detrás</button>
      {open && <Overlay {...options} onClose={() => setOpen(false)} />}
    </div>
  );
}

function Overlay({ onClose, ...options }: FocusTrapOptions & { onClose: () => void }) {
  const root = useRef<HTMLElement>(null);
  useFocusTrap(root, options);
  return (
    <aside aria-label="capa" ref={root}>
      <button type="button" onClick={onClose}>
        cerrar
      </button>
      <input aria-label="campo" />
      <button type="button">último</button>
      <button type="button" disabled>
        apagado
      </button>
    </aside>
  );
}

const button = (name: string) => screen.getByRole('button', { name });
const open = (options: FocusTrapOptions = {}) => {
  render(<Host {...options} />);
  button('abrir').focus();
  fireEvent.click(button('abrir'));
};

afterEach(cleanup);

describe('useFocusTrap', () => {
  it('takes focus in at the first focusable element, or at the one named', () => {
    open();
    expect(document.activeElement).toBe(button('cerrar'));
    cleanup();
    open({ initial: 'input' });
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'campo' }));
  });

  // How the WebKitGTK window on X reports Shift+Tab (ISO_Left_Tab).
  const X_SHIFT_TAB = { key: 'Unidentified', code: 'Tab' };
  const TAB = { key: 'Tab', code: 'Tab' };

  it.each([
    ['Tab on the last enabled element', 'último', TAB, false, 'cerrar'],
    ['Shift+Tab on the first', 'cerrar', TAB, true, 'último'],
    ['Tab from behind the overlay', 'detrás', TAB, false, 'cerrar'],
    ['Shift+Tab from behind the overlay', 'detrás', TAB, true, 'último'],
    ["the X keyboard's Shift+Tab on the first", 'cerrar', X_SHIFT_TAB, true, 'último'],
    ["the X keyboard's Shift+Tab from behind", 'detrás', X_SHIFT_TAB, true, 'último'],
  ])('%s wraps inside', (_, from, keys, shiftKey, to) => {
    open();
    button(from).focus();
    const event = fireEvent.keyDown(document.activeElement!, { ...keys, shiftKey });
    expect(event).toBe(false); // the browser's own move was prevented
    expect(document.activeElement).toBe(button(to));
  });

  it('leaves Tab between inner elements to the browser', () => {
    open();
    const field = screen.getByRole('textbox', { name: 'campo' });
    field.focus();
    expect(fireEvent.keyDown(field, { key: 'Tab' })).toBe(true);
    expect(fireEvent.keyDown(field, { key: 'Tab', shiftKey: true })).toBe(true);
  });

  it('hands focus back to the opener when the overlay closes', () => {
    open();
    fireEvent.click(button('cerrar'));
    expect(screen.queryByRole('complementary', { name: 'capa' })).toBeNull();
    expect(document.activeElement).toBe(button('abrir'));
  });

  it('closes on Escape only when the overlay asks for it', () => {
    open();
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.getByRole('complementary', { name: 'capa' })).toBeTruthy();
    cleanup();

    const onEscape = vi.fn();
    open({ onEscape });
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(onEscape).toHaveBeenCalledTimes(1);
  });
});

// Keeps keyboard focus inside an overlay while it is open, and gives it back
// to whatever had it (the button that opened the overlay) when it closes.
//
// While the component that calls it is mounted:
// - focus moves into the container (to the first element matching `initial`,
//   else the first focusable one) unless it is already inside;
// - Tab on the last focusable element goes to the first and Shift+Tab on the
//   first goes to the last; Tab while focus is outside (after a click on the
//   backdrop, say) comes back in at the start or the end;
// - Escape calls `onEscape` when one is given; overlays that hold typed text
//   close from it only while nothing is typed, so a stray key never throws
//   the text away.
// When it unmounts, focus returns to the element that had it at mount if that
// element is still in the document and focus has not been put elsewhere
// meanwhile. Never throws.
import type { RefObject } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { isTabKey } from './tab-key';

export interface FocusTrapOptions {
  /** Selector of the element that takes focus first; the first focusable one when absent. */
  readonly initial?: string;
  readonly onEscape?: () => void;
}

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

/** The elements Tab can reach inside `container`, in document order. */
export function focusableWithin(container: Element): HTMLElement[] {
  return [...container.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (element) =>
      !element.closest('[hidden], [inert]') &&
      // A control a narrow layout hides (display: none) takes no focus, so it
      // must not count as the first or last stop.
      (typeof element.checkVisibility !== 'function' || element.checkVisibility()),
  );
}

export function useFocusTrap(
  container: RefObject<HTMLElement | null>,
  { initial, onEscape }: FocusTrapOptions = {},
): void {
  // Read during the first render, before anything inside has taken focus.
  const [opener] = useState(() => document.activeElement);
  const escape = useRef(onEscape);
  escape.current = onEscape;

  useEffect(() => {
    const root = container.current;
    if (!root) return undefined;
    if (!root.contains(document.activeElement)) {
      const first =
        (initial && root.querySelector<HTMLElement>(initial)) || focusableWithin(root)[0];
      first?.focus();
    }
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && escape.current) {
        event.preventDefault();
        escape.current();
        return;
      }
      if (!isTabKey(event)) return;
      const items = focusableWithin(root);
      const first = items[0];
      const last = items[items.length - 1];
      if (!first || !last) {
        event.preventDefault();
        return;
      }
      const active = document.activeElement;
      const inside = root.contains(active);
      if (event.shiftKey && (!inside || active === first)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (!inside || active === last)) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener('keydown', onKeyDown, true);
    return () => document.removeEventListener('keydown', onKeyDown, true);
  }, [container, initial]);

  useEffect(() => {
    const root = container.current;
    return () => {
      if (!(opener instanceof HTMLElement) || opener === document.body || !opener.isConnected) {
        return;
      }
      // Preact may run this after a later render (unmount clean-ups wait for
      // the next flush): by then the user can have put focus somewhere else,
      // which is left alone. Only focus that went down with the overlay, or
      // is nowhere, goes back to the opener.
      const active = document.activeElement;
      const lost = !active || active === document.body || !active.isConnected;
      if (lost || root?.contains(active)) opener.focus();
    };
  }, [container, opener]);
}

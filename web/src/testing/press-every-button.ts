// Test helper: presses every button under a root, one at a time, and
// returns the labels of those whose press changed the markup. Screens that
// are mock-ups expect an empty list.
import { fireEvent } from '@testing-library/preact';

export function pressEveryButton(
  root: HTMLElement,
  skip: (button: HTMLButtonElement) => boolean = () => false,
): string[] {
  const changed: string[] = [];
  for (const button of [...root.querySelectorAll('button')]) {
    if (skip(button)) continue;
    const before = root.innerHTML;
    fireEvent.click(button);
    if (root.innerHTML !== before) changed.push(button.textContent ?? '');
  }
  return changed;
}

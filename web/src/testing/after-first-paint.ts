// Waits until the frame after the current one has been painted and the
// tasks it queued have run, inside act(): whatever a screen draws only after
// its first paint (BelowTheFold) is then in the document.
import { act } from '@testing-library/preact';

export function afterFirstPaint(): Promise<void> {
  return act(
    () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))),
  );
}

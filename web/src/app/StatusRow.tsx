import type { ComponentChildren } from 'preact';
import type { StateTone } from '../status';

/** One line of the sidebar's status block: a status dot in its tone and the text. */
export function StatusRow({ tone, children }: { tone: StateTone; children: ComponentChildren }) {
  return (
    <p class="status-row">
      <span class={`status-dot ${tone}`} aria-hidden="true" />
      <span class="status-text">{children}</span>
    </p>
  );
}

// The head of a card: an optional upper-case eyebrow over the heading on the
// left, and the card's buttons on the right.
//
//   header.mockup-card-head > div (p.overline, h2|h3) + div.mockup-card-actions
import type { ComponentChildren } from 'preact';

export interface CardHeadProps {
  readonly overline?: string;
  readonly title: string;
  /** Heading level; section cards use h2, cards nested in them h3. */
  readonly level?: 2 | 3;
  readonly children?: ComponentChildren;
}

export function CardHead({ overline, title, level = 2, children }: CardHeadProps) {
  const Heading = level === 2 ? 'h2' : 'h3';
  return (
    <header class="mockup-card-head">
      <div>
        {overline && <p class="overline">{overline}</p>}
        <Heading>{title}</Heading>
      </div>
      {children && <div class="mockup-card-actions">{children}</div>}
    </header>
  );
}

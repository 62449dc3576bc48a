import type { ComponentChildren } from 'preact';

export interface ErrorCardProps {
  readonly title: string;
  /** What failed and what still works, in plain Spanish. */
  readonly text: string;
  /** The error's own message, shown as text under everything else. */
  readonly detail: string;
  readonly children?: ComponentChildren;
}

/** The honest error card: a title, an explanation, optional details and the error's message. */
export function ErrorCard({ title, text, detail, children }: ErrorCardProps) {
  return (
    <section class="startup-error" role="alert">
      <h1 class="startup-error__title">{title}</h1>
      <p>{text}</p>
      {children}
      <p class="startup-error__detail">{detail}</p>
    </section>
  );
}

export function errorDetail(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

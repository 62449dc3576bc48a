// The header of the module screens: the module's icon in a square mark, a
// small context line over the module name, an optional row of chips and the
// screen's action buttons on the right. Every value is rendered as text.
//
//   header.module-bar
//     div.module-identity > span.module-mark + div (span.module-context, h1.module-title)
//     ul.module-chips[aria-label="<name> familias y estados"] > li.module-chip
//     div.module-actions
import type { ComponentChildren, ComponentType } from 'preact';

export interface ModuleBarProps {
  readonly context: string;
  readonly name: string;
  readonly icon: ComponentType<{ size?: number }>;
  readonly chips?: readonly string[];
  readonly children?: ComponentChildren;
}

export function ModuleBar({ context, name, icon: Icon, chips, children }: ModuleBarProps) {
  return (
    <header class="module-bar">
      <div class="module-identity">
        <span class="module-mark">
          <Icon size={22} />
        </span>
        <div>
          <span class="module-context">{context}</span>
          <h1 class="module-title">{name}</h1>
        </div>
      </div>
      {chips ? (
        <ul class="module-chips" aria-label={`${name} familias y estados`}>
          {chips.map((chip, index) => (
            <li key={index} class="module-chip">
              {chip}
            </li>
          ))}
        </ul>
      ) : (
        <span class="module-chips" />
      )}
      <div class="module-actions">{children}</div>
    </header>
  );
}

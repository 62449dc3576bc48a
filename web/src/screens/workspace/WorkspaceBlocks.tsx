// The pieces every Workspace view is built from: the control card with its
// filter card, the context panel, a grid of metrics and a titled panel.
// None of their buttons, selectors or fields has an effect.
import type { ComponentChildren } from 'preact';
import { ActionButton } from '../../components/ActionButton';
import type { ButtonKind } from '../../components/ActionButton';
import { CardHead } from '../../components/CardHead';
import { Metric } from '../../components/Metric';
import type { ContextCopy, MetricRow, ViewHead } from './workspace-data';
import { STAFF } from './workspace-data';

/** A control-card action that creates or requests something is primary. */
export function controlButtonKind(label: string): ButtonKind {
  return /Crear|Solicitar/.test(label) ? 'primary' : 'secondary';
}

export function ControlCard({ head }: { head: ViewHead }) {
  return (
    <section class="source-control-card workspace-control">
      <div class="workspace-control-copy">
        <h2>{head.title}</h2>
        <p>{head.kicker}</p>
        <div class="mockup-card-actions">
          {head.actions.map((label) => (
            <ActionButton key={label} label={label} kind={controlButtonKind(label)} />
          ))}
        </div>
      </div>
      <form class="workspace-filters tile" onSubmit={(event) => event.preventDefault()}>
        <label>
          Persona
          <select aria-label="Persona">
            {['Global', ...STAFF.slice(0, 3)].map((name) => (
              <option key={name}>{name}</option>
            ))}
          </select>
        </label>
        <label>
          Fecha
          <input aria-label="Fecha" readOnly value={head.date} />
        </label>
        <label>
          Vista
          <select aria-label="Vista">
            <option>Mini tableros</option>
            <option>Cards originales</option>
          </select>
        </label>
        <button type="button" class="primary-button">
          Aplicar
        </button>
      </form>
    </section>
  );
}

export function ContextPanel({ copy }: { copy: ContextCopy }) {
  return (
    <section class="context-panel workspace-context">
      <div>
        <p class="overline">{copy.eyebrow}</p>
        <h2>{copy.title}</h2>
        <p>{copy.subtitle}</p>
      </div>
      <ul class="workspace-context-cards">
        {copy.cards.map(([tag, text]) => (
          <li key={tag} class="tile">
            <span class="context-tag">{tag}</span>
            <p>{text}</p>
          </li>
        ))}
      </ul>
    </section>
  );
}

export function MetricGrid({ rows, class: extra }: { rows: readonly MetricRow[]; class?: string }) {
  return (
    <div class={`workspace-metrics ${extra ?? ''}`.trim()}>
      {rows.map(([label, value, detail]) => (
        <Metric key={label} label={label} value={value} detail={detail} />
      ))}
    </div>
  );
}

export interface PanelProps {
  readonly title: string;
  readonly line?: string;
  readonly overline?: string;
  readonly actions?: ComponentChildren;
  readonly class?: string;
  readonly children?: ComponentChildren;
}

export function Panel(props: PanelProps) {
  return (
    <section class={`source-panel ${props.class ?? ''}`.trim()}>
      <CardHead overline={props.overline} title={props.title}>
        {props.actions}
      </CardHead>
      {props.line && <p class="panel-line">{props.line}</p>}
      {props.children}
    </section>
  );
}

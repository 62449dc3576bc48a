// An activity of the plan in its three sizes: a collapsed row (title, chips
// and "Desplegar"), a compact board (only its head) and a full board (the
// fifteen boxes, the steps, the photo tiles, the state row and the actions).
// Every board shows the same anatomy; only its head differs. Nothing on a
// board has an effect.
import { ActionButton } from '../../components/ActionButton';
import { StatePill } from '../../components/StatePill';
import type { ActivityRef } from './workspace-data';
import {
  ACTIVITY_STATES,
  BOARD_ACTIONS,
  BOARD_BOXES,
  BOARD_STEPS,
  DELETE_ACTION,
} from './workspace-data';

function ActivityChips({ activity }: { activity: ActivityRef }) {
  return (
    <div class="activity-chips">
      <StatePill word={activity.id} tone="green" />
      {activity.related && <StatePill word={activity.related} tone="cyan" />}
      <StatePill word={activity.state} />
      <StatePill word={activity.owner} tone="amber" />
    </div>
  );
}

export function CollapsedRow({ activity }: { activity: ActivityRef }) {
  return (
    <article class="source-collapsed-row">
      <h3>{activity.title}</h3>
      <ActivityChips activity={activity} />
      <ActionButton label="Desplegar" />
    </article>
  );
}

const Box = ([title, text, mark]: readonly [string, string, string]) => (
  <div key={title} class={`board-box tile ${mark}`}>
    <span class="board-box-title">{title}</span>
    <p>{text}</p>
  </div>
);

export function Board({ activity, compact }: { activity: ActivityRef; compact?: boolean }) {
  const head = (
    <header class="board-head">
      <h3>{activity.title}</h3>
      <ActivityChips activity={activity} />
      <ActionButton label={compact ? 'Desplegar' : 'Contraer'} />
    </header>
  );
  if (compact) return <article class="source-work-card is-compact">{head}</article>;
  return (
    <article class="source-work-card">
      {head}
      <div class="board-signals" aria-label="Señales principales de la actividad">
        {BOARD_BOXES.slice(0, 9).map(Box)}
      </div>
      <div class="board-work">
        <div class="board-box tile">
          <span class="board-box-title">Paso a paso</span>
          <ol class="board-steps">
            {BOARD_STEPS.map((step, index) => (
              <li key={step}>
                <b>{index + 1}</b>
                {step}
              </li>
            ))}
          </ol>
        </div>
        <div class="board-box tile">
          <span class="board-box-title">Evidencias adjuntas</span>
          <ul class="board-photos">
            {[1, 2, 3, 4].map((n) => (
              <li key={n} aria-label={`Foto ${n}`}>
                <span>x</span>
              </li>
            ))}
          </ul>
          <ActionButton label="Subir foto / archivo" />
        </div>
      </div>
      <div class="board-notes">{BOARD_BOXES.slice(9, 13).map(Box)}</div>
      <div class="board-ai">{BOARD_BOXES.slice(13).map(Box)}</div>
      <div class="board-row" role="group" aria-label="Estado">
        <span class="board-row-label">Estado</span>
        {ACTIVITY_STATES.map((state) => (
          <button
            key={state}
            type="button"
            class={state === activity.state ? 'board-state active' : 'board-state'}
            aria-pressed={state === activity.state}
          >
            {state}
          </button>
        ))}
      </div>
      <div class="board-row" role="group" aria-label="Acciones">
        <span class="board-row-label">Acciones</span>
        {BOARD_ACTIONS.map((action) => (
          <ActionButton key={action} label={action} />
        ))}
        <ActionButton label={DELETE_ACTION} kind="danger" />
      </div>
    </article>
  );
}

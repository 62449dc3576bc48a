// The two views that read the team rather than the plan: "Supervisión"
// (Ziv's reading per person, the linked evidence and Ziv's alerts) and
// "Mis metas" (the goals dashboard). None of their buttons has an effect.
import { ActionButton } from '../../components/ActionButton';
import { CardHead } from '../../components/CardHead';
import { StatePill } from '../../components/StatePill';
import { ContextPanel, MetricGrid, Panel } from './WorkspaceBlocks';
import {
  APPROVED_GOALS,
  CONTEXTS,
  EVIDENCE_CARDS,
  GOAL_METRICS,
  GOAL_PROGRESS,
  IN_ORDER,
  PEOPLE_READINGS,
  STAFF,
} from './workspace-data';

export function SupervisionView() {
  return (
    <>
      <div class="supervision-grid">
        <Panel
          overline="LECTURA POR PERSONA"
          title="Respuesta Ziv y decisión humana"
          actions={<ActionButton label="Contraer todo" />}
        >
          {PEOPLE_READINGS.map((person) => (
            <article key={person.name} class={`supervision-person-card tile ${person.tone}`}>
              <CardHead title={person.name} level={3} />
              <strong class="person-status">{person.status}</strong>
              <p>{person.reading}</p>
              <ActionButton label={person.action} />
            </article>
          ))}
        </Panel>
        <Panel overline="CARDS ORIGINALES" title="Evidencia enlazada">
          {EVIDENCE_CARDS.map((title, index) => (
            <article key={title} class="evidence-link-card tile">
              <b class="evidence-number">{index + 1}</b>
              <div>
                <h3>{title}</h3>
                <p>Lectura ejecutiva + fuente enlazada</p>
              </div>
              <ActionButton label="Abrir card" />
            </article>
          ))}
        </Panel>
      </div>
      <Panel
        title="Alertas Ziv por persona"
        line="Se evalúan como sugerencia; no modifican el plan hasta aprobación."
        actions={<ActionButton label="Filtrar críticas" />}
      >
        <ul class="workspace-quad">
          {STAFF.map((name) => (
            <li key={name} class="tile">
              <StatePill word={IN_ORDER.includes(name) ? 'Muestra' : 'ERROR'} />
              <strong>Alerta Ziv por persona</strong>
              <p>{`${name} · Mover meta/KPI: Cierre de tienda Qro`}</p>
              <ActionButton label="Evaluar sugerencia" />
            </li>
          ))}
        </ul>
      </Panel>
    </>
  );
}

export function GoalsView() {
  return (
    <>
      <ContextPanel copy={CONTEXTS.goals} />
      <div class="goals-dashboard">
        <Panel title="Dashboard Metas/KPIs">
          <MetricGrid rows={GOAL_METRICS} class="is-compact" />
        </Panel>
        <section class="source-panel" aria-label="Avance de metas">
          {GOAL_PROGRESS.map(([label, pct]) => (
            <div key={label} class="source-progress-row">
              <span>{label}</span>
              <div
                class="source-progress-track"
                role="progressbar"
                aria-label={label}
                aria-valuenow={pct}
              >
                <div class="source-progress-fill" style={{ width: `${pct}%` }} />
              </div>
              <span>{`${pct}%`}</span>
            </div>
          ))}
        </section>
      </div>
      <Panel title="Metas aprobadas">
        <ul class="workspace-triple">
          {APPROVED_GOALS.map((goal) => (
            <li key={goal} class="tile">
              <strong>{goal}</strong>
              <p>Meta activa con actividad asociada y evidencia esperada.</p>
              <StatePill word="Aprobada muestra" tone="green" />
            </li>
          ))}
        </ul>
      </Panel>
    </>
  );
}

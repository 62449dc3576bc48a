// The four views that show the plan as boards: "Plan general", "Mi plan del
// día", "Mi resultado histórico" and "Mis planes de mañana". Only "Crear
// actividad" of "Plan general"'s pending panel does something: it opens the
// goal dialog.
import { ActionButton } from '../../components/ActionButton';
import { BelowTheFold } from '../../components/BelowTheFold';
import { StatePill } from '../../components/StatePill';
import { Board, CollapsedRow } from './Board';
import { ContextPanel, MetricGrid, Panel } from './WorkspaceBlocks';
import type { ActivityRef } from './workspace-data';
import {
  CONTEXTS,
  GENERAL_METRICS,
  GENERAL_ROWS,
  HISTORY_BOARD,
  HISTORY_ROW,
  IN_ORDER,
  STAFF,
  TODAY_BOARD,
  TODAY_ROWS,
  TODAY_SUGGESTION,
  TOMORROW_BOARD,
} from './workspace-data';

const Rows = ({ rows }: { rows: readonly ActivityRef[] }) => (
  <div class="workspace-rows">
    {rows.map((row) => (
      <CollapsedRow key={row.title} activity={row} />
    ))}
  </div>
);

export function GeneralView({ onCreate }: { onCreate: () => void }) {
  return (
    <>
      <ContextPanel copy={CONTEXTS.general} />
      <MetricGrid rows={GENERAL_METRICS} />
      <Panel
        title="Actividades pendientes"
        actions={<ActionButton label="Crear actividad" kind="primary" onClick={onCreate} />}
      >
        <Rows rows={GENERAL_ROWS} />
      </Panel>
    </>
  );
}

const FLAGGED = STAFF.filter((name) => !IN_ORDER.includes(name));

export function TodayView() {
  return (
    <>
      <ContextPanel copy={CONTEXTS.today} />
      <Panel
        title="Alerta Ziv por persona"
        line="Visible al empleado; actualización disponible solo para gerencia/dirección."
        actions={<ActionButton label="Actualizar Ziv" />}
      >
        <ul class="ziv-alert-list">
          {FLAGGED.map((name) => (
            <li key={name} class="tile">
              <strong>{`${name} · Ziv detecta requisitos operativos pendientes.`}</strong>
              <StatePill word="ERROR" />
              <p>
                Corrige el registro operativo antes de solicitar verificación; la actividad debe
                tener evidencia y trazabilidad.
              </p>
            </li>
          ))}
          {IN_ORDER.map((name) => (
            <li key={name} class="tile">
              <strong>{`${name} · Ziv no detecta incumplimientos críticos para este filtro.`}</strong>
              <StatePill word="Muestra" />
            </li>
          ))}
        </ul>
      </Panel>
      <BelowTheFold>
        <Panel
          title="Plan recomendado por Dezuva"
          line="Sugerencias semiautomáticas por empleado; no se activan hasta que gerencia las firme."
          actions={<ActionButton label="Actualizar Dezuva" kind="primary" />}
        >
          <div class="dezuva-plan">
            <Board activity={TODAY_SUGGESTION} compact />
            <div class="tile dezuva-person">
              <strong>Ramiro</strong>
              <StatePill word="1 sugerencia(s)" tone="cyan" />
            </div>
          </div>
        </Panel>
        <Board activity={TODAY_BOARD} />
        <Rows rows={TODAY_ROWS} />
      </BelowTheFold>
    </>
  );
}

export function HistoryView() {
  return (
    <>
      <ContextPanel copy={CONTEXTS.history} />
      <Board activity={HISTORY_BOARD} />
      <Rows rows={[HISTORY_ROW]} />
    </>
  );
}

export function TomorrowView() {
  return (
    <>
      <ContextPanel copy={CONTEXTS.tomorrow} />
      <Panel
        title="Insights Dezuva para mañana"
        actions={<ActionButton label="Actualizar Dezuva" kind="primary" />}
      >
        <ul class="workspace-quad">
          {STAFF.slice(0, 4).map((name, index) => (
            <li key={name} class="tile">
              {index === 2 ? (
                <StatePill word="PENDIENTE" tone="amber" />
              ) : (
                <StatePill word="SNAPSHOT" tone="cyan" />
              )}
              <strong>{`${name} · Dezuva ve ${index + 2} bloque(s) preparados para mañana.`}</strong>
              <p>
                Conviene operar con secuencia y foco; protege el primer bloque y confirma evidencia
                esperada.
              </p>
            </li>
          ))}
        </ul>
      </Panel>
      <BelowTheFold>
        <Board activity={TOMORROW_BOARD} />
      </BelowTheFold>
    </>
  );
}

// Evaluación: quality scores per person and recurrent drifts. A mock-up over
// sample staff; no button has an effect. Drift states take their colour from
// the status-tone rule ("Riesgo" red, "Validacion" amber).
import { Activity, CheckCheck } from '../../components/icons';
import { ActionButton } from '../../components/ActionButton';
import { CardHead } from '../../components/CardHead';
import { ModuleBar } from '../../components/ModuleBar';
import { StatePill } from '../../components/StatePill';
import { fixedAdapterStatus, SourceStatusStrip } from '../../status';

// prettier-ignore
export const EVALUATION_CARDS = [
  ['Lalo', '92%', 'Evidencia consistente', 'Aprobar caja chica y mantener formato.'],
  ['Mariana', '68%', 'Avance bajo por bloqueos de stock', 'Separar SKUs sin inventario y crear plan de recuperación.'],
  ['Ramiro', '54%', 'Drift recurrente en cierre documental', 'Coaching: checklist antes de salir de cliente.'],
] as const;

// prettier-ignore
export const DRIFTS = [
  ['Evidencia fuera de horario', 'Logística', 'Riesgo', 'Afecta trazabilidad y cierre de rutas.'],
  ['Metas sin actividad asociada', 'Dirección', 'Validacion', 'Impide medir avance por evidencia real.'],
] as const;

export function EvaluationScreen() {
  return (
    <section class="page-surface mockup-page" aria-label="Evaluación">
      <ModuleBar
        context="Evaluación"
        name="Calidad operativa"
        icon={Activity}
        chips={['Calidad', 'Productividad', 'Coaching', 'Drifts']}
      >
        <ActionButton label="Ver drifts" />
        <ActionButton label="Crear coaching" kind="primary" />
      </ModuleBar>
      <SourceStatusStrip status={fixedAdapterStatus('evaluation')} />
      <div class="evaluation-grid">
        {EVALUATION_CARDS.map(([person, score, quality, coaching]) => (
          <article key={person} class="evaluation-card">
            <header class="mockup-card-head">
              <h2>{person}</h2>
              <span class="tag-chip">{quality}</span>
            </header>
            <strong class="evaluation-score">{score}</strong>
            <p>{coaching}</p>
          </article>
        ))}
      </div>
      <section class="section-card" aria-label="Drifts recurrentes">
        <CardHead overline="Calidad · snapshot" title="Drifts recurrentes" />
        <ul class="drift-list">
          {DRIFTS.map(([action, owner, state, impact]) => (
            <li key={action} class="tile">
              <CheckCheck size={18} />
              <div>
                <strong>{action}</strong>
                <p>{impact}</p>
              </div>
              <small>{owner}</small>
              <StatePill word={state} />
            </li>
          ))}
        </ul>
      </section>
    </section>
  );
}

// The Bitácora's three views: the ledger of field checks, the HR dossier
// ("Radiografía RH") and the AI reports. Only the view tabs act; every
// button here, the ledger filters included, does nothing.
import { Camera, MapPin, ShieldCheck, TriangleAlert } from '../../components/icons';
import { ActionButton } from '../../components/ActionButton';
import { BelowTheFold } from '../../components/BelowTheFold';
import { CardHead } from '../../components/CardHead';
import { MetaItem } from '../../components/MetaItem';
import { StatePill } from '../../components/StatePill';
import { TagChips } from '../../components/TagChips';
import { CaseSection, PersonUnderReview, Scores } from './LogParts';
import type { LogModel } from './log-data';
import {
  AGENT_STEPS,
  CHECK_SCORES,
  GATE_STEPS,
  HR_SCORES,
  LANES,
  REPORT_SOURCES,
  TIMELINE,
} from './log-data';

const GATE_ICONS = [MapPin, Camera, TriangleAlert, ShieldCheck];

export function ChecksView({ model }: { model: LogModel }) {
  return (
    <>
      <ul class="log-lanes" aria-label="Carriles de bitácora">
        {LANES.map(([title, subtitle, text], index) => (
          <li
            key={title}
            class={index === 0 ? 'section-card active' : 'section-card'}
            aria-current={index === 0 ? 'true' : undefined}
          >
            <h3>{title}</h3>
            <strong>{subtitle}</strong>
            <p>{text}</p>
          </li>
        ))}
      </ul>
      <div class="log-pair">
        <section class="section-card">
          <CardHead overline="FIELD CORE · CHECKS" title="Registro por family">
            <ActionButton label="Exportar CSV" />
          </CardHead>
          <div class="log-filter-strip" role="group" aria-label="Filtrar registro por family">
            {['Todas', ...model.shortLabels].map((label, index) => (
              <button
                key={label}
                type="button"
                class={index === 0 ? 'active' : undefined}
                aria-pressed={index === 0}
              >
                {label}
              </button>
            ))}
          </div>
          <ul class="log-ledger">
            {model.ledger.map((row) => (
              <li key={row.familyKey} class="check-record tile">
                <div class="check-time">
                  <strong>{row.time}</strong>
                  <span>{row.familyLabel}</span>
                </div>
                <div class="check-body">
                  <h3>{row.actor}</h3>
                  <p>{row.event}</p>
                  <small>{row.place}</small>
                  <div class="meta-row">
                    <MetaItem name="Regla" value={row.rule} />
                    <MetaItem name="Evidencia" value={row.evidence} />
                  </div>
                </div>
                <StatePill word={row.status} tone={row.tone} />
              </li>
            ))}
          </ul>
        </section>
        <section class="section-card">
          <p class="overline">RADIOGRAFÍA RH · PERSONA</p>
          <PersonUnderReview name={model.person} />
          <Scores scores={CHECK_SCORES} />
          <div class="tile log-reading">
            <span class="meta-name">Lectura Tavimek</span>
            <p>
              Patrón de cierre documental tardío. Revisión humana con folios visibles antes de
              cualquier acción.
            </p>
          </div>
        </section>
      </div>
      <BelowTheFold>
        <CaseSection
          overline="EVIDENCIAS Y REPORTES · RADIOGRAFÍA RH"
          title="Anomalías que sí merecen expediente"
          cases={model.hrCases}
        >
          <ActionButton label="Crear reporte RH" kind="primary" />
        </CaseSection>
        <section class="section-card">
          <CardHead overline="HUMAN GATE" title="Circuito de expediente" />
          <ol class="log-flow">
            {GATE_STEPS.map(([title, line], index) => {
              const Icon = GATE_ICONS[index] ?? ShieldCheck;
              return (
                <li key={title} class="tile">
                  <Icon size={18} />
                  <strong>{title}</strong>
                  <p>{line}</p>
                </li>
              );
            })}
          </ol>
        </section>
      </BelowTheFold>
    </>
  );
}

export function XrayView({ model }: { model: LogModel }) {
  return (
    <>
      <div class="log-workspace">
        <section class="section-card">
          <CardHead overline="EXPEDIENTE PERSONA" title="Radiografía RH">
            <ActionButton label="Cambiar persona" />
          </CardHead>
          <ul class="log-index">
            {model.index.map(([name, tag], position) => (
              <li key={name}>
                <button type="button" class={position === 0 ? 'tile active' : 'tile'}>
                  <strong>
                    {name}
                    {tag && <span class="tag-chip">{tag}</span>}
                  </strong>
                  <span>
                    {position === 0 ? '18 eventos · 3 anomalías' : 'Pendiente de revisión'}
                  </span>
                </button>
              </li>
            ))}
          </ul>
        </section>
        <section class="section-card">
          <CardHead
            overline={`${model.person.toUpperCase()} · LOGÍSTICA`}
            title="Patrón de cierre documental tardío"
          >
            <StatePill word="Observación" tone="amber" />
          </CardHead>
          <p>
            La IA agrupa checks, reportes, evidencia de actividades y comentarios de supervisión
            para revisión humana.
          </p>
          <Scores scores={HR_SCORES} />
          <ol class="log-timeline">
            {TIMELINE.map(([time, title, detail, tone]) => (
              <li key={time}>
                <span class={`status-dot ${tone}`} />
                <b>{time}</b>
                <strong>{title}</strong>
                <p>{detail}</p>
              </li>
            ))}
          </ol>
        </section>
      </div>
      <section class="section-card log-gate">
        <CardHead overline="HUMAN GATE" title="Lectura antes de acción">
          <ActionButton label="Generar expediente" kind="primary" />
          <ActionButton label="Solicitar entrevista" />
          <ActionButton label="Cerrar sin sanción" />
        </CardHead>
        <p>
          No hay sanción automática. Tavimek prepara expediente, evidencia y preguntas para
          gerente/RH.
        </p>
      </section>
      <CaseSection overline="CASOS ABIERTOS" title="Anomalías con fuente" cases={model.hrCases} />
    </>
  );
}

export function ReportsView({ model }: { model: LogModel }) {
  return (
    <div class="log-reports">
      <section class="section-card">
        <CardHead overline="REPORTES IA · FUENTES" title="Generador de reportes Tavimek">
          <ActionButton label="Generar reporte" kind="primary" />
        </CardHead>
        <TagChips items={REPORT_SOURCES} label="Fuentes del reporte" />
        <article class="tile log-draft">
          <CardHead overline="BORRADOR" title="Resumen ejecutivo para dirección" level={3} />
          <p>
            Tavimek detecta avance operativo verificable, tres cierres con evidencia incompleta y un
            caso RH que requiere Human Gate antes de acción.
          </p>
        </article>
      </section>
      <section class="section-card">
        <CardHead overline="COLA DE SALIDA" title="Reportes listos para agente" />
        <ul class="log-queue">
          {model.queue.map(([title, source, output]) => (
            <li key={title} class="tile">
              <div>
                <strong>{title}</strong>
                <p>{source}</p>
              </div>
              <span class="tag-chip blue">{output}</span>
              <ActionButton label="Abrir" />
            </li>
          ))}
        </ul>
      </section>
      <section class="section-card">
        <CardHead
          overline="USO POR LLM CLI"
          title="El agente puede bajar contexto y producir artefactos"
        />
        <ol class="log-flow three">
          {AGENT_STEPS.map(([title, line], index) => (
            <li key={title} class="tile">
              <b class="evidence-number">{index + 1}</b>
              <strong>{title}</strong>
              <p>{line}</p>
            </li>
          ))}
        </ol>
      </section>
    </div>
  );
}

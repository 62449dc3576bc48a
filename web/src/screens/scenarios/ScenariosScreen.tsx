// Escenarios: AI-drafted decision scenarios that a human signs. A mock-up
// over the sample day: the context sources come from its display model, the
// rest is fixed copy; no button has an effect and the screen keeps no state.
import { FileText, RefreshCw } from '../../components/icons';
import { ActionButton } from '../../components/ActionButton';
import { CardHead } from '../../components/CardHead';
import { ModuleBar } from '../../components/ModuleBar';
import { TagChips } from '../../components/TagChips';
import type { SourceCard } from '../../sample-day';
import { CANVAS_BLOCKS, loadSampleDay } from '../../sample-day';
import { fixedAdapterStatus, SourceStatusStrip } from '../../status';
import { ALLOWED_BLOCKS, MEMORY_SOURCES, SCENARIO_CHIPS, SCENARIO_OPTIONS } from './scenarios-data';

export interface ScenariosScreenProps {
  readonly sources?: readonly SourceCard[];
}

export function ScenariosScreen({
  sources = loadSampleDay().displayModel.scenarioSources,
}: ScenariosScreenProps) {
  return (
    <section class="page-surface scenarios-surface mockup-page" aria-label="Escenarios">
      <ModuleBar context="Lienzo IA" name="Escenarios" icon={FileText} chips={SCENARIO_CHIPS}>
        <ActionButton label="Cambiar lente" />
        <ActionButton label="Regenerar" icon={RefreshCw} />
      </ModuleBar>
      <SourceStatusStrip status={fixedAdapterStatus('scenarios')} />
      <section class="section-card scenario-context">
        <div>
          <p class="overline">ENTRADA ACTIVA · TENANT</p>
          <h2>Contexto que alimenta el lienzo.</h2>
          <p>
            Señales cruzadas para que Tavimek redacte escenarios con vocabulario y reglas propias
            del cliente.
          </p>
        </div>
        <ul class="scenario-sources">
          {sources.map((source) => (
            <li key={source.label} class="tile">
              <span class="metric-label">{source.label}</span>
              <strong class="scenario-source-value">{source.value}</strong>
              <p>{source.detail}</p>
            </li>
          ))}
        </ul>
      </section>
      <section class="section-card">
        <CardHead overline="TAVIMEK GENERA · HUMANO FIRMA" title="Escenarios de decisión" />
        <div class="scenario-options">
          {SCENARIO_OPTIONS.map((option) => (
            <article key={option.code} class={`scenario-option-card tile ${option.tone}`}>
              <span class="meta-name">{option.code}</span>
              <h3>{option.title}</h3>
              <p>{option.summary}</p>
              <p class="scenario-confidence">
                <strong>{option.confidence}</strong> confianza narrativa
              </p>
              <p class="scenario-trigger">{option.trigger}</p>
            </article>
          ))}
        </div>
      </section>
      <div class="scenario-lab">
        <section class="section-card">
          <CardHead overline="LIENZO TAVIMEK · BORRADOR IA" title="Borrador editable">
            <ActionButton label="Guardar como nota" />
            <ActionButton label="Enviar a Command Center" />
            <ActionButton label="Bajar a plan" kind="primary" />
          </CardHead>
          {CANVAS_BLOCKS.map((block) => (
            <article key={block.label} class="tile canvas-block">
              <span class="meta-name">{block.label}</span>
              <h3>{block.title}</h3>
              <p>{block.copy}</p>
            </article>
          ))}
        </section>
        <div class="scenario-rail">
          <section class="section-card">
            <CardHead overline="NO HARDCODE · BLOQUES PERMITIDOS" title="Bloques del lienzo" />
            <TagChips items={ALLOWED_BLOCKS} label="Bloques permitidos" />
          </section>
          <section class="section-card">
            <p class="overline">FUENTES DE CONTEXTO</p>
            <ul class="memory-sources">
              {MEMORY_SOURCES.map(([name, state, detail]) => (
                <li key={name}>
                  <strong>{name}</strong>
                  <span class="tag-chip blue">{state}</span>
                  <p>{detail}</p>
                </li>
              ))}
            </ul>
          </section>
        </div>
      </div>
    </section>
  );
}

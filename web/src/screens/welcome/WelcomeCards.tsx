// The Welcome screen below the access form: the hero row (command card and
// activation status card), the nine-stage rail, and the body with the
// intake tiles, the recommendations waiting for signature and the memory
// references. Everything shown from the view is plain text.
import type { ComponentType } from 'preact';
import {
  BotMessageSquare,
  Building,
  ChevronRight,
  CircleCheck,
  Database,
  FileUp,
  KeyRound,
  ShieldCheck,
  Users,
} from '../../components/icons';
import { CardHead } from '../../components/CardHead';
import { StatePill } from '../../components/StatePill';
import { ACTIVATION_STAGES, stageRailClass, stageStepWord } from '../../identity/activation-stages';
import type { DisplayRow, WelcomeDisplay } from './welcome-display';

export const HERO_TEXT =
  'El owner alimenta contexto, llaves, puestos, permisos, puntos de Field Core y metas. ' +
  'Tavimek convierte esa informacion en borradores aplicables bajo Human Gate.';

export interface WelcomeHeroProps {
  readonly display: WelcomeDisplay;
  readonly onOpenChat: () => void;
  readonly onOpenWorkspace: () => void;
}

export function WelcomeHero({ display, onOpenChat, onOpenWorkspace }: WelcomeHeroProps) {
  return (
    <div class="activation-hero-grid">
      <section class="mockup-card activation-command-card">
        <p class="overline">Tavimek Welcome · Tenant en blanco</p>
        <h2 class="activation-headline">
          Configura la empresa sin imponer un organigrama predeterminado.
        </h2>
        <p>{HERO_TEXT}</p>
        <div class="activation-command-actions">
          <button type="button" class="primary-button" onClick={onOpenChat}>
            <BotMessageSquare size={15} />
            Hablar con Tavimek
          </button>
          <button type="button" class="secondary-button" onClick={onOpenWorkspace}>
            Ir a Workspace
            <ChevronRight size={15} />
          </button>
        </div>
      </section>
      <section class="mockup-card activation-status-card" aria-label="Estado de activacion">
        <p class="overline">Estado de activacion</p>
        <strong class="activation-session-status">{display.sessionStatus}</strong>
        <p>{display.summary}</p>
        <div class="activation-status-pills">
          <StatePill word={display.memoryPill.word} tone={display.memoryPill.tone} />
          <StatePill word={display.authPill.word} tone={display.authPill.tone} />
        </div>
      </section>
    </div>
  );
}

export function StageRail({ current }: { current: number }) {
  return (
    <ol class="activation-stage-rail" aria-label="Pasos de activacion">
      {ACTIVATION_STAGES.map((entry, index) => (
        <li
          key={entry.stage}
          class={stageRailClass(index, current)}
          aria-current={index === current ? 'step' : undefined}
        >
          <span class="stage-number">{index + 1}</span>
          <strong>{entry.label}</strong>
          <small>{stageStepWord(index, current)}</small>
        </li>
      ))}
    </ol>
  );
}

interface IntakeTile {
  readonly icon: ComponentType<{ size?: number }>;
  readonly label: string;
  readonly detail: string;
}

const INTAKE: readonly IntakeTile[] = [
  { icon: Building, label: 'Empresa', detail: 'Identidad, sedes, areas y objetivos.' },
  { icon: Users, label: 'Equipo', detail: 'Puestos, vistas y permisos por persona.' },
  { icon: KeyRound, label: 'Llaves', detail: 'Secret slots para LLM/MCP; valor nunca visible.' },
  { icon: FileUp, label: 'Contexto', detail: 'PDF, Excel, fotos, manuales y coordenadas.' },
  { icon: Database, label: 'Memoria', detail: 'Supabase/Letta/Obsidian como referencias.' },
  { icon: ShieldCheck, label: 'Human Gate', detail: 'Tavimek propone; direccion firma.' },
];

function RowList({ rows, label }: { rows: readonly DisplayRow[]; label: string }) {
  return (
    <ul class="activation-rows" aria-label={label}>
      {rows.map((row, index) => (
        <li key={index}>
          <div>
            <strong>{row.title}</strong>
            <small>{row.detail}</small>
          </div>
          <StatePill word={row.pill.word} tone={row.pill.tone} />
        </li>
      ))}
    </ul>
  );
}

export function WelcomeBody({ display }: { display: WelcomeDisplay }) {
  return (
    <div class="activation-grid">
      <section class="mockup-card activation-intake-card">
        <CardHead overline="Entrada del owner" title="Lo que Tavimek necesita para operar bien">
          <StatePill word="Prueba controlada" tone="cyan" />
        </CardHead>
        <div class="activation-intake-grid">
          {INTAKE.map(({ icon: Icon, label, detail }) => (
            <div key={label} class="tile activation-intake-tile">
              <span class="activation-tile-icon">
                <Icon size={18} />
              </span>
              <strong>{label}</strong>
              <small>{detail}</small>
            </div>
          ))}
        </div>
      </section>
      <section class="mockup-card activation-recommendations-card">
        <CardHead overline="Borradores del Dudirevud" title="Recomendaciones listas para firma">
          <CircleCheck size={20} class="activation-card-icon" aria-hidden="true" />
        </CardHead>
        <RowList rows={display.recommendations} label="Recomendaciones" />
      </section>
      <section class="mockup-card activation-memory-card">
        <CardHead overline="Memoria y contexto" title="Referencias conectadas">
          <Database size={20} class="activation-card-icon" aria-hidden="true" />
        </CardHead>
        <RowList rows={display.memoryRows} label="Referencias" />
      </section>
    </div>
  );
}

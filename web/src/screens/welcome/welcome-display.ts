// What the Welcome screen shows of an activation view, read defensively: a
// member of the wrong type reads as absent, lists that are not lists read as
// empty, and every shown value is plain text. Pure; never throws.
import type { StateTone } from '../../status';
import type { ActivationView } from '../../identity/activation-view';
import {
  activationStageIndex,
  activationSummaryFallback,
  authStatusLabel,
} from '../../identity/activation-stages';
import { isRecord } from '../../identity/auth-http';

/** How many recommendations and artifacts the screen shows. */
export const SHOWN_ROWS = 3;

export interface DisplayPill {
  readonly word: string;
  readonly tone: StateTone;
}

export interface DisplayRow {
  readonly title: string;
  readonly detail: string;
  readonly pill: DisplayPill;
}

export interface WelcomeDisplay {
  readonly stageIndex: number;
  readonly sessionStatus: string;
  readonly summary: string;
  readonly memoryPill: DisplayPill;
  readonly authPill: DisplayPill;
  readonly recommendations: readonly DisplayRow[];
  readonly memoryRows: readonly DisplayRow[];
}

function text(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

// The first `limit` entries of a list, keeping only those that are objects.
function listOf(value: unknown, limit = Infinity): readonly Record<string, unknown>[] {
  return Array.isArray(value) ? value.slice(0, limit).filter(isRecord) : [];
}

function joined(first: unknown, second: unknown): string {
  return [text(first), text(second)].filter(Boolean).join(' · ');
}

function recommendationRow(item: Record<string, unknown>): DisplayRow {
  const rationale = text(item.rationale);
  return {
    title: text(item.title),
    detail: rationale || text(item.recommendation_kind),
    pill:
      item.human_gate_required === true
        ? { word: 'Human Gate', tone: 'amber' }
        : { word: text(item.status), tone: 'cyan' },
  };
}

function memorySourceRow(item: Record<string, unknown>): DisplayRow {
  return {
    title: text(item.label),
    detail: joined(item.kind, item.reference),
    pill: { word: text(item.source_health_state), tone: 'amber' },
  };
}

function artifactRow(item: Record<string, unknown>): DisplayRow {
  return {
    title: text(item.title),
    detail: joined(item.kind, item.extracted_summary),
    pill: { word: text(item.status), tone: 'cyan' },
  };
}

export function welcomeDisplay(view: ActivationView): WelcomeDisplay {
  const record: Record<string, unknown> = isRecord(view) ? view : {};
  const session = isRecord(record.session) ? record.session : null;
  const summary = session ? text(session.company_context_summary) : '';
  const authWord = authStatusLabel(record.auth_status);
  return {
    stageIndex: activationStageIndex(view),
    sessionStatus: (session && text(session.status)) || 'not_started',
    summary: summary || activationSummaryFallback(view),
    memoryPill:
      record.memory_status === 'refs_recorded'
        ? { word: 'Memoria referida', tone: 'green' }
        : { word: 'Memoria pendiente', tone: 'amber' },
    authPill: { word: authWord, tone: authWord === 'Auth real' ? 'green' : 'amber' },
    recommendations: listOf(record.recommendations, SHOWN_ROWS).map(recommendationRow),
    memoryRows: [
      ...listOf(session?.memory_sources).map(memorySourceRow),
      ...listOf(record.artifacts, SHOWN_ROWS).map(artifactRow),
    ],
  };
}

// The Lienzo's search: the combined index of the sample day (work cards,
// alerts, field check records, scenario canvas blocks and scenario sources,
// in that order), the entry of a loaded source and the query rule. Pure
// functions that never throw, and the index of the shipped sample day. What the user types is only ever compared as
// plain text: no pattern syntax, nothing stored.
import type {
  AlertItem,
  CanvasBlock,
  CheckRecord,
  SampleDay,
  SourceCard,
  WorkItemCard,
} from '../../sample-day';
import { CANVAS_BLOCKS, loadSampleDay } from '../../sample-day';

export interface SearchEntry {
  /** Shown as the card's caption. */
  readonly type: string;
  readonly title: string;
  readonly meta: string;
  readonly body: string;
}

export interface IndexSources {
  readonly workCards: readonly WorkItemCard[];
  readonly alerts: readonly AlertItem[];
  readonly checkRecords: readonly CheckRecord[];
  readonly canvasBlocks: readonly CanvasBlock[];
  readonly scenarioSources: readonly SourceCard[];
}

export function buildSearchIndex(sources: IndexSources): SearchEntry[] {
  return [
    ...sources.workCards.map((card) => ({
      type: 'Workspace',
      title: card.goal,
      meta: `${card.owner} · ${card.area} · ${card.status}`,
      body: `${card.objective} ${card.evidence} ${card.report}`,
    })),
    ...sources.alerts.map((alert) => ({
      type: 'Alerta',
      title: alert.title,
      meta: `${alert.category} · ${alert.priority}`,
      body: alert.context,
    })),
    ...sources.checkRecords.map((record) => ({
      type: 'Field Core',
      title: record.event,
      meta: `${record.actor} · ${record.place} · ${record.status}`,
      body: `${record.event} ${record.evidence} ${record.rule}`,
    })),
    ...sources.canvasBlocks.map((block) => ({
      type: 'Escenario',
      title: block.title,
      meta: block.label,
      body: `${block.title} ${block.copy}`,
    })),
    ...sources.scenarioSources.map((card) => ({
      type: 'Fuente',
      title: card.label,
      meta: card.value,
      body: card.detail,
    })),
  ];
}

let shipped: readonly SearchEntry[] | undefined;

/** The index of the sample day, built on first use and kept for the page's life. */
export function lienzoIndex(day: SampleDay = loadSampleDay()): readonly SearchEntry[] {
  shipped ??= buildSearchIndex({
    workCards: day.derived.workCards,
    alerts: day.derived.alerts,
    checkRecords: day.derived.checkRecords,
    canvasBlocks: CANVAS_BLOCKS,
    scenarioSources: day.displayModel.scenarioSources,
  });
  return shipped;
}

/** The entry that a loaded source adds in front of the index. */
export function loadedSourceEntry(source: string): SearchEntry {
  return {
    type: 'URL',
    title: 'Fuente cargada',
    meta: source,
    body: 'Fuente externa cargada en el lienzo local para análisis controlado. El fetch remoto queda pendiente de backend seguro.',
  };
}

/** How many candidates an empty query shows. */
export const EMPTY_QUERY_RESULTS = 8;

const fold = (text: string) => text.trim().toLocaleLowerCase();

/**
 * The cards for a query: the first eight candidates for a blank query,
 * otherwise every candidate whose caption, title, meta and body contain the
 * query, compared case-insensitively with the user's locale rules.
 */
export function searchCanvas(
  index: readonly SearchEntry[],
  loadedSource: string,
  query: string,
): readonly SearchEntry[] {
  const candidates =
    loadedSource.trim() === '' ? index : [loadedSourceEntry(loadedSource), ...index];
  const needle = fold(query);
  if (needle === '') return candidates.slice(0, EMPTY_QUERY_RESULTS);
  return candidates.filter((entry) =>
    `${entry.type} ${entry.title} ${entry.meta} ${entry.body}`.toLocaleLowerCase().includes(needle),
  );
}

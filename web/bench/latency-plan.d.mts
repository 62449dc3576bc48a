// Types of latency-plan.mjs for the WebKit benchmark (TypeScript).

export type Measure = [startTime: number, duration: number];

export interface PhaseSummary {
  n: number;
  medianMs: number | null;
  p95Ms: number | null;
  maxMs: number | null;
  samplesMs: number[];
}

/** One engine's real input and its reads of the page, as the plan uses them. */
export interface PlanUser {
  /** Clicks the sidebar entry and waits until its screen is the current one. */
  openModule(label: string): Promise<void>;
  clickTab(name: string): Promise<void>;
  /** Clicks the one shown element of `role` named `name` (giving it the focus). */
  focus(role: 'textbox' | 'searchbox', name: string): Promise<void>;
  /** One character typed on the keyboard. */
  type(character: string): Promise<void>;
  backspace(): Promise<void>;
  /** Clicks the sidebar entry, nothing more. */
  clickModule(label: string): Promise<void>;
  /** newMeasureAfter, evaluated in the page (it returns a promise). */
  newMeasureAfter(name: string, since: number): Promise<number>;
  /** measuresSince, evaluated in the page. */
  read(name: string, since: number): Promise<Measure[]>;
  /** pageNow, evaluated in the page. */
  now(): Promise<number>;
}

export interface Durations {
  composer: number[];
  canvas: number[];
  heaviest: number[];
  others: number[];
}

export interface LatencyReport {
  engine: string;
  description: string;
  composer: PhaseSummary;
  canvas: PhaseSummary;
  switchHeaviest: PhaseSummary & { module: string };
  switchOthers: PhaseSummary;
  loadAverage: { before: number; after: number; cores: number };
}

export const KEY_INTERVAL_MS: number;
export const CLICK_INTERVAL_MS: number;
export function pacer(
  interval: number,
  clock?: () => number,
  sleep?: (ms: number) => Promise<void>,
): () => Promise<void>;
export const VIEWPORT: { width: number; height: number };
export const COMPOSER_TEXTBOX: string;
export const CANVAS_SEARCHBOX: string;
export const COMPOSER_TEXT: string;
export const CANVAS_QUERY: string;
export const MEASURES: { composer: string; canvas: string; switchPrefix: string };
export const HEAVIEST: { label: string; key: string; tab: string };
/** One sidebar entry: its label and its module key. */
export type ModuleEntry = [label: string, key: string];
export function switchPlan(modules: ModuleEntry[], rounds?: number): ModuleEntry[];
export function measuresSince(args: { name: string; since: number }): Measure[];
export function newMeasureAfter(args: { name: string; since: number }): Promise<number>;
export function pageNow(): number;
export function runPlan(user: PlanUser, modules: ModuleEntry[]): Promise<Durations>;
export function report(
  engine: string,
  description: string,
  durations: Durations,
  load: LatencyReport['loadAverage'],
): LatencyReport;
export function median(values: number[]): number | null;
export function quantile(values: number[], q: number): number | null;
export function summarize(durations: number[]): PhaseSummary;
export function formatReport(title: string, result: LatencyReport): string;

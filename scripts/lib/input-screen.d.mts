// Types of input-screen.mjs for the TypeScript tests.
export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}
export type Layout = { entries: Record<string, Box>; composer: Box; main: Box } | { field: Box };
export interface Counts {
  keys: number;
  clicks: number;
  hovers: number;
  noops: number;
}
export interface Step {
  phase: 'setup' | 'noop' | 'key' | 'click' | 'hover';
  command: string;
}
export interface Answer {
  ms: number | null;
  damagedPx?: number;
}
export interface PhaseSummary {
  n: number;
  never: number;
  medianMs: number | null;
  p90Ms: number | null;
  maxMs: number | null;
  damagedPxMedian: number | null;
  wholeWindow: number | null;
  samplesMs: Array<number | null>;
}
export const WHOLE_WINDOW_SHARE: number;
export function keysymFor(character: string): string | null;
export function inputPlan(
  layout: Layout,
  counts: Counts,
  text: string,
  modules?: Array<[label: string, key: string]>,
): Step[];
export function median(values: number[]): number | null;
export function quantile(values: number[], q: number): number | null;
export function summarizePhase(answers: Answer[], windowPx: number): PhaseSummary;
export function noopChanges(answers: Answer[]): number;

// Types of bench-budget.mjs for the TypeScript tests.
export const TARGETS: Readonly<Record<string, number>>;
export const PASS: 'PASS';
export const MISS: 'MISS';
export const NOT_MEASURED: 'NOT MEASURED';
export type Verdict = 'PASS' | 'MISS' | 'NOT MEASURED';
export interface BudgetRow {
  measure: string;
  value: string;
  target: string;
  result: Verdict;
}
export interface AssetSummary {
  files: number;
  rawBytes: number;
  storedBytes: number;
}
export interface UpdaterMemory {
  beforeKb: number;
  peakKb: number;
}
export interface UpdaterThroughputs {
  blake2b: number | null;
  verify: number | null;
  verifyStreamed: number | null;
}
export interface BudgetInputs {
  latency?: { webkit: unknown; chromium: unknown } | null;
  inputScreen?: unknown;
  sampleDay?: unknown;
  startup?: unknown;
  assets?: AssetSummary | null;
  micro?: Record<string, { us: number | null; n: number; label: string }> | null;
  updaterMemory?: UpdaterMemory | null;
  updaterThroughputs?: UpdaterThroughputs | null;
}
export function fmt(value: unknown, digits?: number): string;
export function ratio(a: unknown, b: unknown): number | null;
export function mb(kb: unknown): number | null;
export function median(values: readonly unknown[]): number | null;
export function parseAssetSummary(text: string | null | undefined): AssetSummary | null;
export function parseUpdaterMemory(text: string | null | undefined): UpdaterMemory | null;
export function updaterThroughputs(report: unknown): UpdaterThroughputs | null;
export function microMedians(
  reports: readonly unknown[],
): Record<string, { us: number | null; n: number; label: string }>;
export function budgetRows(inputs: BudgetInputs): BudgetRow[];
export function unmeasured(rows: readonly BudgetRow[]): string[];

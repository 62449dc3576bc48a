// CellRunTrace (strict): what one run of the AI cell runtime did: which
// coordinates it resolved to cells, which cells ran and how long they took,
// what the input sanitizer noticed, and which attempts degraded. Only the
// outer record is strict; the nested records drop undeclared keys.
import * as v from 'valibot';
import { SourceHealthState } from './enums';
import { CellRunTraceId, DispatchTraceId, TenantId, TurnId } from './ids';
import {
  DateTime,
  NonNegativeInteger,
  NonNegativeNumber,
  listField,
  nullableField,
} from './primitives';

const ResolvedCell = v.object({
  coordinate: v.string(),
  cell_id: v.string(),
});

const CellRun = v.object({
  layer: v.string(),
  coordinate: v.string(),
  cell_id: v.string(),
  latency_ms: NonNegativeNumber,
  model_alias: v.string(),
});

const SanitizerReport = v.object({
  truncated: v.boolean(),
  injection_suspected: v.boolean(),
  signals: listField(v.string()),
});

const DegradedAttempt = v.object({
  cell_id: v.string(),
  failed: v.array(v.string()),
});

export const CellRunTrace = v.strictObject({
  id: CellRunTraceId,
  tenant_id: TenantId,
  turn_id: nullableField(TurnId),
  dispatch_trace_id: nullableField(DispatchTraceId),
  requested_activations: NonNegativeInteger,
  resolved: listField(ResolvedCell),
  dropped_coordinates: listField(v.string()),
  capped: v.optional(NonNegativeInteger, 0),
  tool_runs: listField(v.string()),
  cells_run: listField(CellRun),
  total_llm_calls: NonNegativeInteger,
  total_latency_ms: NonNegativeNumber,
  estimated_context_tokens: NonNegativeInteger,
  sanitizer: SanitizerReport,
  degraded_attempts: listField(DegradedAttempt),
  source_health_state: SourceHealthState,
  created_at: DateTime,
});
export type CellRunTrace = v.InferOutput<typeof CellRunTrace>;

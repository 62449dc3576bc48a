// RhCase: an HR case opened against a dossier. A case is resolved only
// through an approval: its resolution cannot exist without the approval
// request that authorised it.
import * as v from 'valibot';
import { ApprovalRequestId, PersonId, RhCaseId, RhDossierId, TenantId } from './ids';
import { DateTime, Text1, UuidString, listField, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const RhCaseType = v.picklist([
  'falta_cumplimiento',
  'reporte_supervisor',
  'insubordinacion',
  'bajo_rendimiento',
  'otra',
]);
export type RhCaseType = v.InferOutput<typeof RhCaseType>;

export const RhCaseStatus = v.picklist([
  'draft',
  'review',
  'approved',
  'closed',
  'open',
  'in_review',
  'pending_approval',
  'resolved',
  'dismissed',
]);
export type RhCaseStatus = v.InferOutput<typeof RhCaseStatus>;

export const RhCaseSeverity = v.picklist(['low', 'medium', 'high', 'critical']);
export type RhCaseSeverity = v.InferOutput<typeof RhCaseSeverity>;

export const RhCaseResolution = v.object({
  outcome: v.picklist(['resolved', 'dismissed']),
  text: Text1,
  resolved_by: PersonId,
  approval_request_id: ApprovalRequestId,
});
export type RhCaseResolution = v.InferOutput<typeof RhCaseResolution>;

export const RhCase = v.object({
  id: RhCaseId,
  tenant_id: TenantId,
  dossier_id: RhDossierId,
  person_id: PersonId,
  case_type: RhCaseType,
  summary: Text1,
  status: v.optional(RhCaseStatus, 'draft'),
  // Free references (file names, notes), unlike the UUID list of AI drafts.
  evidence_refs: listField(v.string()),
  severity: v.optional(RhCaseSeverity, 'medium'),
  source_event_ids: listField(UuidString),
  supervisor_report_ids: listField(UuidString),
  human_gate_required: v.optional(v.boolean(), true),
  assigned_role: nullableField(v.string()),
  resolution: nullableField(RhCaseResolution),
  idempotency_key: nullableField(v.string()),
  approval_request_id: nullableField(ApprovalRequestId),
  source_health: SourceHealth,
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type RhCase = v.InferOutput<typeof RhCase>;

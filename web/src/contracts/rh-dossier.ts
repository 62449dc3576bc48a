// RhDossier: the HR dossier (Bitácora) of one person for one period, with
// the platform's reading of it. `RhDossierOptionalReading` is the same
// record for a dossier that may have no reading yet.
import * as v from 'valibot';
import { AiDraftState } from './enums';
import { AiReportDraftId, ApprovalRequestId, PersonId, RhDossierId, TenantId } from './ids';
import { DateTime, NonNegativeInteger, Text1, nullableField, numberBetween } from './primitives';
import { SourceHealth } from './source-health';

export const RhTrend = v.picklist(['improving', 'flat', 'worsening', 'unknown']);
export type RhTrend = v.InferOutput<typeof RhTrend>;

export const RhDossierStatus = v.picklist(['active', 'under_review', 'closed']);
export type RhDossierStatus = v.InferOutput<typeof RhDossierStatus>;

/** The latest reading, with the AI draft it came from when there is one. */
export const RhDossierReading = v.object({
  text: Text1,
  ai_report_draft_id: nullableField(AiReportDraftId),
  state: nullableField(AiDraftState),
});
export type RhDossierReading = v.InferOutput<typeof RhDossierReading>;

const dossierEntries = {
  id: RhDossierId,
  tenant_id: TenantId,
  person_id: PersonId,
  period_start: DateTime,
  period_end: DateTime,
  events_count: v.optional(NonNegativeInteger, 0),
  anomalies_count: v.optional(NonNegativeInteger, 0),
  evidence_sufficiency_pct: nullableField(numberBetween(0, 100)),
  tavimek_reading: Text1,
  latest_tavimek_reading: nullableField(RhDossierReading),
  trend: v.optional(RhTrend, 'unknown'),
  open_cases_count: v.optional(NonNegativeInteger, 0),
  status: v.optional(RhDossierStatus, 'active'),
  source_health: SourceHealth,
  approval_request_id: nullableField(ApprovalRequestId),
  created_at: DateTime,
};

export const RhDossier = v.object(dossierEntries);
export type RhDossier = v.InferOutput<typeof RhDossier>;

export const RhDossierOptionalReading = v.object({
  ...dossierEntries,
  tavimek_reading: nullableField(Text1),
});
export type RhDossierOptionalReading = v.InferOutput<typeof RhDossierOptionalReading>;

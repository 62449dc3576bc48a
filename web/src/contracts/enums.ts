// The cross-cutting enumerations, as lower-case wire strings in their
// declared order (risk classes are upper-case: R0 to R4).
import * as v from 'valibot';

export const ActorKind = v.picklist(['human', 'agent']);
export type ActorKind = v.InferOutput<typeof ActorKind>;

export const AgentName = v.picklist(['ziv', 'dezuva', 'gestor', 'coordinator', 'mcp', 'dudirevud']);
export type AgentName = v.InferOutput<typeof AgentName>;

export const PeriodKind = v.picklist([
  'daily',
  'weekly',
  'monthly',
  'bimonthly',
  'quarterly',
  'four_monthly',
  'biannual',
  'annual',
]);
export type PeriodKind = v.InferOutput<typeof PeriodKind>;

export const EvidenceState = v.picklist([
  'received',
  'classified',
  'interpreted',
  'sufficiency_checked',
  'validated',
  'needs_revision',
  'rejected_or_replaced',
]);
export type EvidenceState = v.InferOutput<typeof EvidenceState>;

export const AiDraftState = v.picklist([
  'ai_drafted',
  'auto_accepted_low_risk',
  'human_review_required',
  'ratified',
  'rejected',
  'needs_more_evidence',
]);
export type AiDraftState = v.InferOutput<typeof AiDraftState>;

export const ZivVerdict = v.picklist([
  'approved',
  'approved_with_changes',
  'needs_more_evidence',
  'needs_human',
  'stop_work',
]);
export type ZivVerdict = v.InferOutput<typeof ZivVerdict>;

export const DriftClass = v.picklist(['none', 'negative', 'neutral', 'positive', 'uncertain']);
export type DriftClass = v.InferOutput<typeof DriftClass>;

export const ScenarioKind = v.picklist(['base', 'risk', 'opportunity']);
export type ScenarioKind = v.InferOutput<typeof ScenarioKind>;

export const FieldFamilyKey = v.picklist(['attendance', 'logistics', 'sales', 'service']);
export type FieldFamilyKey = v.InferOutput<typeof FieldFamilyKey>;

export const RegistrationPointKind = v.picklist([
  'branch',
  'client',
  'yard',
  'logistic_point',
  'external',
]);
export type RegistrationPointKind = v.InferOutput<typeof RegistrationPointKind>;

export const FieldEventType = v.picklist([
  'check_in',
  'check_out',
  'arrival',
  'departure',
  'pause',
  'resume',
  'incident',
  'evidence_uploaded',
  'activity_started',
  'activity_progress',
  'activity_close_requested',
  'safety_signal',
  'location_ping_event_based',
]);
export type FieldEventType = v.InferOutput<typeof FieldEventType>;

export const CoordinatesSource = v.picklist(['google_maps', 'manual', 'mobile_capture']);
export type CoordinatesSource = v.InferOutput<typeof CoordinatesSource>;

export const FieldEventStatus = v.picklist(['accepted', 'flagged']);
export type FieldEventStatus = v.InferOutput<typeof FieldEventStatus>;

export const FieldFlagReason = v.picklist([
  'out_of_range',
  'out_of_window',
  'point_inactive',
  'family_action_not_allowed',
  'conflict_duplicate',
  'missing_location',
]);
export type FieldFlagReason = v.InferOutput<typeof FieldFlagReason>;

export const ApprovalStatus = v.picklist([
  'requested',
  'approved',
  'rejected',
  'changes_requested',
]);
export type ApprovalStatus = v.InferOutput<typeof ApprovalStatus>;

export const ShiftStatus = v.picklist(['not_started', 'active', 'paused_or_exception', 'ended']);
export type ShiftStatus = v.InferOutput<typeof ShiftStatus>;

export const EvidenceLocalState = v.picklist([
  'captured',
  'queued',
  'uploaded',
  'extraction_pending',
  'sufficiency_pending',
  'accepted',
  'needs_revision',
]);
export type EvidenceLocalState = v.InferOutput<typeof EvidenceLocalState>;

export const VoiceCaptureState = v.picklist([
  'idle',
  'recording',
  'transcribing',
  'awaiting_human_confirmation',
  'submitted',
  'failed',
]);
export type VoiceCaptureState = v.InferOutput<typeof VoiceCaptureState>;

export const EvidenceFormat = v.picklist([
  'jpeg',
  'jpg',
  'png',
  'mp4',
  'pdf_native',
  'pdf_scanned',
  'csv',
  'xlsx',
  'xls',
  'docx',
  'txt',
  'audio',
  'text_fallback',
]);
export type EvidenceFormat = v.InferOutput<typeof EvidenceFormat>;

export const EvidenceSubLevel = v.picklist([
  'p0_direct',
  'p0_best_effort',
  'p0_preserve_no_pretend',
]);
export type EvidenceSubLevel = v.InferOutput<typeof EvidenceSubLevel>;

export const SourceHealthState = v.picklist([
  'live',
  'snapshot',
  'manual',
  'pending',
  'stale',
  'error',
  'disconnected',
]);
export type SourceHealthState = v.InferOutput<typeof SourceHealthState>;

export const DeviceSyncState = v.picklist(['synced', 'pending', 'outbox_queued', 'sync_failed']);
export type DeviceSyncState = v.InferOutput<typeof DeviceSyncState>;

export const Confidence = v.picklist(['none', 'low', 'medium', 'high']);
export type Confidence = v.InferOutput<typeof Confidence>;

export const ScopeLevel = v.picklist(['company', 'area', 'team', 'person']);
export type ScopeLevel = v.InferOutput<typeof ScopeLevel>;

export const RiskClass = v.picklist(['R0', 'R1', 'R2', 'R3', 'R4']);
export type RiskClass = v.InferOutput<typeof RiskClass>;

export const GateRequirement = v.picklist(['none', 'configurable', 'required', 'blocked']);
export type GateRequirement = v.InferOutput<typeof GateRequirement>;

export const PolicyDenialReason = v.picklist([
  'cross_tenant_denied',
  'risk_r4_forbidden',
  'role_permission_denied',
  'human_gate_required',
]);
export type PolicyDenialReason = v.InferOutput<typeof PolicyDenialReason>;

export const OutboxKind = v.picklist([
  'evidence',
  'voice',
  'shift',
  'status',
  'approval',
  'safety',
  'field_event',
]);
export type OutboxKind = v.InferOutput<typeof OutboxKind>;

export const OutboxPriority = v.picklist(['normal', 'critical']);
export type OutboxPriority = v.InferOutput<typeof OutboxPriority>;

export const IdempotencyReceiptStatus = v.picklist(['received', 'applied', 'duplicate']);
export type IdempotencyReceiptStatus = v.InferOutput<typeof IdempotencyReceiptStatus>;

export const OutboxState = v.picklist([
  'local_draft',
  'queued',
  'syncing',
  'synced',
  'duplicate_acknowledged',
  'failed_retryable',
  'failed_needs_user',
]);
export type OutboxState = v.InferOutput<typeof OutboxState>;

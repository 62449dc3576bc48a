// The contracts: every record shape the platform exchanges, as validating
// schemas (Valibot), with the distinct identifier types and enumerations.
export { check, CONTRACT_INVALID, ContractValidationError, issuesOf, validate } from './validation';
export type { Contract, ContractIssue } from './validation';
export {
  DateTime,
  Email,
  FiniteNumber,
  Integer,
  JsonObject,
  JsonValue,
  NonNegativeInteger,
  NonNegativeNumber,
  PositiveInteger,
  Text1,
  UuidString,
  isDateTime,
  listField,
  nullableField,
  numberBetween,
} from './primitives';
export { randomUuid } from './random-uuid';
export {
  ActivationRecommendationId,
  ActivationSessionId,
  ActivationStepId,
  AgentAccessGrantEventId,
  AgentAccessGrantId,
  AgentParticipantId,
  AiReportDraftId,
  ApprovalRequestId,
  AreaId,
  AuditEventId,
  CellRunTraceId,
  CheckpointId,
  ConsentId,
  ContextDocumentId,
  ConversationProfileId,
  DerivedActionId,
  DeviceEnrollmentId,
  DezuvaProjectionId,
  DispatchTraceId,
  EvaluationSnapshotId,
  EvidenceAssetId,
  EvidenceExtractionId,
  EvidenceId,
  EvidenceRequirementId,
  FieldEventId,
  FieldFamilyId,
  GoalId,
  HumanRatificationId,
  IdempotencyKey,
  IdempotencyReceiptId,
  ImportMappingId,
  InvitationId,
  KpiId,
  LegalDocumentId,
  LlmProviderSlotId,
  MembershipId,
  MessageId,
  PersonId,
  PlanId,
  PositionId,
  RateLimitId,
  RegistrationPointId,
  RhCaseEventId,
  RhCaseId,
  RhDossierId,
  ScenarioId,
  SecretSlotRef,
  ShiftEventId,
  ShiftId,
  SourceConnectionId,
  SourceHealthEventId,
  SufficiencyCheckId,
  TeamId,
  TenantId,
  ThreadId,
  TurnId,
  UserSessionId,
  VoiceCaptureId,
  WorkItemAssignmentId,
  WorkItemEventId,
  WorkItemExecutionSpecId,
  WorkItemId,
  ZivReviewId,
} from './ids';
export {
  ActorKind,
  AgentName,
  AiDraftState,
  ApprovalStatus,
  Confidence,
  CoordinatesSource,
  DeviceSyncState,
  DriftClass,
  EvidenceFormat,
  EvidenceLocalState,
  EvidenceState,
  EvidenceSubLevel,
  FieldEventStatus,
  FieldEventType,
  FieldFamilyKey,
  FieldFlagReason,
  GateRequirement,
  IdempotencyReceiptStatus,
  OutboxKind,
  OutboxPriority,
  OutboxState,
  PeriodKind,
  PolicyDenialReason,
  RegistrationPointKind,
  RiskClass,
  ScenarioKind,
  ScopeLevel,
  ShiftStatus,
  SourceHealthState,
  VoiceCaptureState,
  ZivVerdict,
} from './enums';
export { SourceHealth, confidenceCeilingOf } from './source-health';
export { GeoLocation } from './geo-location';
export { DeviceMetadata } from './device-metadata';
export { Scope } from './scope';
export { Actor, PolicyRequest } from './policy';
export { IdempotencyReceipt, OutboxEntry, naturalIdempotencyKey } from './outbox';
export type { NaturalKeyParts } from './outbox';

// Event catalogue and core entities
export {
  CatalogueLane,
  CatalogueRisk,
  EVENT_CATALOGUE,
  EventCatalogueEntry,
  riskOfAction,
} from './event-catalogue';
export { plainObject, plainRecord } from './plain-object';
export { Tenant } from './tenant';
export { Person } from './person';
export { Membership, MembershipStatus, TenantRole } from './membership';
export { Area } from './area';
export { Team } from './team';
export { Position } from './position';
export { Goal, GoalStatus } from './goal';
export { Kpi, KpiDirection } from './kpi';
export { Checkpoint, CheckpointStatus } from './checkpoint';
export { Plan, PlanStatus } from './plan';
export { WorkItem, WorkItemPriority, WorkItemStatus } from './work-item';
export { ExecutionStep, WorkItemExecutionSpec } from './work-item-execution-spec';
export { WorkItemAssignment } from './work-item-assignment';
export { WorkItemEvent, WorkItemEventType } from './work-item-event';
export { EvidenceRequirement } from './evidence-requirement';
export { Evidence } from './evidence';
export { EvidenceAsset } from './evidence-asset';
export { EvidenceExtraction } from './evidence-extraction';
export { SufficiencyCheck } from './sufficiency-check';
export { VoiceCapture } from './voice-capture';
export { TimeWindow } from './time-window';
export { FieldFamily } from './field-family';
export { RegistrationPoint, RegistrationPointStatus } from './registration-point';
export { Shift } from './shift';
export { ShiftEvent, ShiftEventType } from './shift-event';
export { FieldGeofenceResult, FieldRuleResult, FieldWindowResult } from './field-rule-result';
export { FieldEvent } from './field-event';

// Reviews, reports, approvals, HR; conversation and AI runtime
export { ZivReview } from './ziv-review';
export { DezuvaProjection, ProjectionScenario } from './dezuva-projection';
export { Scenario } from './scenario';
export {
  AiReportDraft,
  AiReportDraftFields,
  ReportOrigin,
  ReportSubjectKind,
} from './ai-report-draft';
export { ApprovalRequest } from './approval-request';
export { HumanRatification, RatificationDecision } from './human-ratification';
export {
  EvaluationDimension,
  EvaluationSnapshot,
  EvaluationSnapshotFields,
} from './evaluation-snapshot';
export {
  RhDossier,
  RhDossierOptionalReading,
  RhDossierReading,
  RhDossierStatus,
  RhTrend,
} from './rh-dossier';
export { RhCase, RhCaseResolution, RhCaseSeverity, RhCaseStatus, RhCaseType } from './rh-case';
export { RhCaseEvent, RhCaseEventType } from './rh-case-event';
export { AgentParticipant } from './agent-participant';
export { ConversationProfile } from './conversation-profile';
export { Thread, ThreadKind } from './thread';
export { Message } from './message';
export { Turn, TurnChannel } from './turn';
export { CascadeLevel } from './cascade-level';
export { DispatchTrace, RouterDecision } from './dispatch-trace';
export { DerivedAction, DerivedActionStatus } from './derived-action';
export { TenantAiConfig } from './tenant-ai-config';
export { LlmProviderSlot, ModelTier } from './llm-provider-slot';
export { CellRunTrace } from './cell-run-trace';
export { CostCaps, CostUsage, KillSwitchState } from './ai-runtime-reports';

// Administration, access, activation; domain events
export { SourceConnection, SourceHealthEvent } from './source-connection';
export { ImportMapping, ImportMappingStatus } from './import-mapping';
export { AuditEvent, AuditQuery } from './audit-event';
export {
  AbsoluteUrl,
  AccessType,
  AgentAccessGrant,
  AgentAccessGrantEvent,
  GrantStatus,
  GrantValidity,
  TenantScope,
} from './agent-access-grant';
export {
  AdminConsoleSnapshot,
  AreaTreeNode,
  MembershipSummary,
  OrgSummary,
  RolePermissions,
} from './admin-console';
export {
  BackupStatus,
  LlmProviderHealth,
  OutboxHealth,
  SourceHealthSummary,
  TenantHealthReport,
  Unmeasured,
} from './tenant-health-report';
export {
  LocaleSlot,
  PersonLocaleSetting,
  SupportedLocale,
  TenantLocaleSetting,
  reservedLocaleSlots,
} from './locale';
export {
  Consent,
  ConsentKind,
  LegalDocument,
  LegalDocumentKind,
  LegalDocumentStatus,
} from './legal';
export { RateLimit, RateLimitScope } from './rate-limit';
export { Invitation, InvitationStatus } from './invitation';
export { DeviceEnrollment, DeviceEnrollmentStatus, DevicePlatform } from './device-enrollment';
export { UserSession } from './user-session';
export {
  ActivationPayload,
  MAX_ACTIVATION_PAYLOAD_DEPTH,
  secretKeyPattern,
} from './activation-payload';
export {
  ActivationSession,
  ActivationSourceKind,
  ActivationStage,
  ActivationStatus,
  ActivationStep,
  MemorySource,
  MemorySourceKind,
} from './activation-session';
export { ContextDocument, ContextDocumentKind, ContextDocumentStatus } from './context-document';
export {
  ActivationRecommendation,
  RecommendationKind,
  RecommendationStatus,
} from './activation-recommendation';
export { DomainEvent, DomainEventShapes } from './domain-event';
export type { DomainEventType } from './domain-event';

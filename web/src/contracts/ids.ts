// Distinct identifier types: UUID strings that carry their own type, so an
// identifier of one kind cannot be passed where another is expected. At run
// time only the UUID form is checked. `IdempotencyKey` is a distinct string
// of 8 to 200 characters, not a UUID.
import * as v from 'valibot';
import { UuidString } from './primitives';

const id = <const B extends string>(brand: B) => v.pipe(UuidString, v.brand(brand));

export const TenantId = id('TenantId');
export type TenantId = v.InferOutput<typeof TenantId>;

export const MembershipId = id('MembershipId');
export type MembershipId = v.InferOutput<typeof MembershipId>;

export const AreaId = id('AreaId');
export type AreaId = v.InferOutput<typeof AreaId>;

export const TeamId = id('TeamId');
export type TeamId = v.InferOutput<typeof TeamId>;

export const PersonId = id('PersonId');
export type PersonId = v.InferOutput<typeof PersonId>;

export const PositionId = id('PositionId');
export type PositionId = v.InferOutput<typeof PositionId>;

export const GoalId = id('GoalId');
export type GoalId = v.InferOutput<typeof GoalId>;

export const KpiId = id('KpiId');
export type KpiId = v.InferOutput<typeof KpiId>;

export const CheckpointId = id('CheckpointId');
export type CheckpointId = v.InferOutput<typeof CheckpointId>;

export const FieldFamilyId = id('FieldFamilyId');
export type FieldFamilyId = v.InferOutput<typeof FieldFamilyId>;

export const RegistrationPointId = id('RegistrationPointId');
export type RegistrationPointId = v.InferOutput<typeof RegistrationPointId>;

export const PlanId = id('PlanId');
export type PlanId = v.InferOutput<typeof PlanId>;

export const WorkItemId = id('WorkItemId');
export type WorkItemId = v.InferOutput<typeof WorkItemId>;

export const WorkItemExecutionSpecId = id('WorkItemExecutionSpecId');
export type WorkItemExecutionSpecId = v.InferOutput<typeof WorkItemExecutionSpecId>;

export const WorkItemAssignmentId = id('WorkItemAssignmentId');
export type WorkItemAssignmentId = v.InferOutput<typeof WorkItemAssignmentId>;

export const WorkItemEventId = id('WorkItemEventId');
export type WorkItemEventId = v.InferOutput<typeof WorkItemEventId>;

export const EvidenceRequirementId = id('EvidenceRequirementId');
export type EvidenceRequirementId = v.InferOutput<typeof EvidenceRequirementId>;

export const EvidenceId = id('EvidenceId');
export type EvidenceId = v.InferOutput<typeof EvidenceId>;

export const EvidenceAssetId = id('EvidenceAssetId');
export type EvidenceAssetId = v.InferOutput<typeof EvidenceAssetId>;

export const EvidenceExtractionId = id('EvidenceExtractionId');
export type EvidenceExtractionId = v.InferOutput<typeof EvidenceExtractionId>;

export const SufficiencyCheckId = id('SufficiencyCheckId');
export type SufficiencyCheckId = v.InferOutput<typeof SufficiencyCheckId>;

export const VoiceCaptureId = id('VoiceCaptureId');
export type VoiceCaptureId = v.InferOutput<typeof VoiceCaptureId>;

export const ShiftId = id('ShiftId');
export type ShiftId = v.InferOutput<typeof ShiftId>;

export const ShiftEventId = id('ShiftEventId');
export type ShiftEventId = v.InferOutput<typeof ShiftEventId>;

export const FieldEventId = id('FieldEventId');
export type FieldEventId = v.InferOutput<typeof FieldEventId>;

export const ZivReviewId = id('ZivReviewId');
export type ZivReviewId = v.InferOutput<typeof ZivReviewId>;

export const DezuvaProjectionId = id('DezuvaProjectionId');
export type DezuvaProjectionId = v.InferOutput<typeof DezuvaProjectionId>;

export const ScenarioId = id('ScenarioId');
export type ScenarioId = v.InferOutput<typeof ScenarioId>;

export const EvaluationSnapshotId = id('EvaluationSnapshotId');
export type EvaluationSnapshotId = v.InferOutput<typeof EvaluationSnapshotId>;

export const RhDossierId = id('RhDossierId');
export type RhDossierId = v.InferOutput<typeof RhDossierId>;

export const RhCaseId = id('RhCaseId');
export type RhCaseId = v.InferOutput<typeof RhCaseId>;

export const AiReportDraftId = id('AiReportDraftId');
export type AiReportDraftId = v.InferOutput<typeof AiReportDraftId>;

export const ApprovalRequestId = id('ApprovalRequestId');
export type ApprovalRequestId = v.InferOutput<typeof ApprovalRequestId>;

export const HumanRatificationId = id('HumanRatificationId');
export type HumanRatificationId = v.InferOutput<typeof HumanRatificationId>;

export const RhCaseEventId = id('RhCaseEventId');
export type RhCaseEventId = v.InferOutput<typeof RhCaseEventId>;

export const SourceConnectionId = id('SourceConnectionId');
export type SourceConnectionId = v.InferOutput<typeof SourceConnectionId>;

export const SourceHealthEventId = id('SourceHealthEventId');
export type SourceHealthEventId = v.InferOutput<typeof SourceHealthEventId>;

export const AgentAccessGrantId = id('AgentAccessGrantId');
export type AgentAccessGrantId = v.InferOutput<typeof AgentAccessGrantId>;

export const SecretSlotRef = id('SecretSlotRef');
export type SecretSlotRef = v.InferOutput<typeof SecretSlotRef>;

export const AuditEventId = id('AuditEventId');
export type AuditEventId = v.InferOutput<typeof AuditEventId>;

export const IdempotencyReceiptId = id('IdempotencyReceiptId');
export type IdempotencyReceiptId = v.InferOutput<typeof IdempotencyReceiptId>;

export const ImportMappingId = id('ImportMappingId');
export type ImportMappingId = v.InferOutput<typeof ImportMappingId>;

export const ThreadId = id('ThreadId');
export type ThreadId = v.InferOutput<typeof ThreadId>;

export const MessageId = id('MessageId');
export type MessageId = v.InferOutput<typeof MessageId>;

export const TurnId = id('TurnId');
export type TurnId = v.InferOutput<typeof TurnId>;

export const DispatchTraceId = id('DispatchTraceId');
export type DispatchTraceId = v.InferOutput<typeof DispatchTraceId>;

export const DerivedActionId = id('DerivedActionId');
export type DerivedActionId = v.InferOutput<typeof DerivedActionId>;

export const AgentParticipantId = id('AgentParticipantId');
export type AgentParticipantId = v.InferOutput<typeof AgentParticipantId>;

export const ConversationProfileId = id('ConversationProfileId');
export type ConversationProfileId = v.InferOutput<typeof ConversationProfileId>;

export const LlmProviderSlotId = id('LlmProviderSlotId');
export type LlmProviderSlotId = v.InferOutput<typeof LlmProviderSlotId>;

export const AgentAccessGrantEventId = id('AgentAccessGrantEventId');
export type AgentAccessGrantEventId = v.InferOutput<typeof AgentAccessGrantEventId>;

export const CellRunTraceId = id('CellRunTraceId');
export type CellRunTraceId = v.InferOutput<typeof CellRunTraceId>;

export const ActivationSessionId = id('ActivationSessionId');
export type ActivationSessionId = v.InferOutput<typeof ActivationSessionId>;

export const ActivationStepId = id('ActivationStepId');
export type ActivationStepId = v.InferOutput<typeof ActivationStepId>;

export const ContextDocumentId = id('ContextDocumentId');
export type ContextDocumentId = v.InferOutput<typeof ContextDocumentId>;

export const ActivationRecommendationId = id('ActivationRecommendationId');
export type ActivationRecommendationId = v.InferOutput<typeof ActivationRecommendationId>;

export const LegalDocumentId = id('LegalDocumentId');
export type LegalDocumentId = v.InferOutput<typeof LegalDocumentId>;

export const ConsentId = id('ConsentId');
export type ConsentId = v.InferOutput<typeof ConsentId>;

export const RateLimitId = id('RateLimitId');
export type RateLimitId = v.InferOutput<typeof RateLimitId>;

export const InvitationId = id('InvitationId');
export type InvitationId = v.InferOutput<typeof InvitationId>;

export const DeviceEnrollmentId = id('DeviceEnrollmentId');
export type DeviceEnrollmentId = v.InferOutput<typeof DeviceEnrollmentId>;

export const UserSessionId = id('UserSessionId');
export type UserSessionId = v.InferOutput<typeof UserSessionId>;

export const IdempotencyKey = v.pipe(
  v.string(),
  v.minLength(8, 'expected at least 8 characters'),
  v.maxLength(200, 'expected at most 200 characters'),
  v.brand('IdempotencyKey'),
);
export type IdempotencyKey = v.InferOutput<typeof IdempotencyKey>;

// DomainEvent: the facts the platform records after an operation took
// effect, one record shape per event type, told apart by `type`. A value is
// checked against the shape its `type` names and nothing else; a missing or
// unknown `type` is refused with the list of allowed names, never guessed
// from the other fields; a value that is not a JSON object at all (null, an
// array, a text) is refused at the root as the wrong type, before any shape
// is looked at. Device-originated events carry the submitting device's
// metadata in `device`.
import * as v from 'valibot';
import { DeviceMetadata } from './device-metadata';
import {
  ApprovalStatus,
  Confidence,
  DriftClass,
  FieldEventStatus,
  FieldEventType,
  FieldFamilyKey,
  RiskClass,
  SourceHealthState,
  ZivVerdict,
} from './enums';
import { RatificationDecision } from './human-ratification';
import {
  AiReportDraftId,
  ApprovalRequestId,
  CheckpointId,
  DezuvaProjectionId,
  EvidenceAssetId,
  EvidenceExtractionId,
  EvidenceId,
  FieldEventId,
  GoalId,
  HumanRatificationId,
  PersonId,
  ShiftEventId,
  ShiftId,
  SourceConnectionId,
  SufficiencyCheckId,
  TenantId,
  VoiceCaptureId,
  WorkItemEventId,
  WorkItemId,
  ZivReviewId,
} from './ids';
import { plainObject } from './plain-object';
import { DateTime, listField, nullableField } from './primitives';
import { ShiftEventType } from './shift-event';
import { WorkItemStatus } from './work-item';
import { WorkItemEventType } from './work-item-event';

// The three fields every event has, followed by those of its type.
function event<const T extends string, const E extends v.ObjectEntries>(type: T, entries: E) {
  return v.object({
    type: v.literal(type),
    tenant_id: TenantId,
    occurred_at: DateTime,
    ...entries,
  });
}

/** The event shapes, one per `type`. */
export const DomainEventShapes = v.variant('type', [
  event('work_item.assigned', { work_item_id: WorkItemId, assignee_person_id: PersonId }),
  event('work_item.status_changed', {
    work_item_id: WorkItemId,
    from: WorkItemStatus,
    to: WorkItemStatus,
  }),
  event('work_item.event_created', {
    work_item_id: WorkItemId,
    work_item_event_id: WorkItemEventId,
    event_type: WorkItemEventType,
  }),
  event('shift.started', { shift_id: ShiftId, person_id: PersonId, device: DeviceMetadata }),
  event('shift.ended', { shift_id: ShiftId, person_id: PersonId, device: DeviceMetadata }),
  event('shift.event_created', {
    shift_id: ShiftId,
    shift_event_id: ShiftEventId,
    event_type: ShiftEventType,
  }),
  event('evidence.captured', {
    evidence_id: EvidenceId,
    work_item_id: nullableField(WorkItemId),
    device: DeviceMetadata,
  }),
  event('evidence.uploaded', {
    evidence_id: EvidenceId,
    asset_id: EvidenceAssetId,
    device: DeviceMetadata,
  }),
  event('evidence.sync_failed', {
    evidence_id: EvidenceId,
    // The key as the device sent it, whatever its length: the event records
    // the failure, including one caused by a malformed key.
    idempotency_key: v.string(),
    reason: v.string(),
    device: DeviceMetadata,
  }),
  event('evidence.extraction_completed', {
    evidence_id: EvidenceId,
    extraction_id: EvidenceExtractionId,
    confidence: Confidence,
  }),
  event('evidence.extraction_failed', { evidence_id: EvidenceId, reason: v.string() }),
  event('evidence.sufficiency_passed', { evidence_id: EvidenceId, check_id: SufficiencyCheckId }),
  event('evidence.sufficiency_failed', {
    evidence_id: EvidenceId,
    check_id: SufficiencyCheckId,
    missing: listField(v.string()),
  }),
  event('voice_report.transcribed', {
    voice_capture_id: VoiceCaptureId,
    confidence: Confidence,
    device: DeviceMetadata,
  }),
  event('report.ai_drafted', { ai_report_draft_id: AiReportDraftId, subject_ref: v.string() }),
  event('report.human_ratified', {
    ai_report_draft_id: AiReportDraftId,
    ratification_id: HumanRatificationId,
    decision: RatificationDecision,
  }),
  // Required here although the review record itself defaults it.
  event('ziv.review.created', {
    ziv_review_id: ZivReviewId,
    verdict: ZivVerdict,
    drift_class: DriftClass,
  }),
  event('drift.raised', {
    checkpoint_id: nullableField(CheckpointId),
    work_item_id: nullableField(WorkItemId),
    drift_class: DriftClass,
  }),
  event('drift.resolved', {
    checkpoint_id: nullableField(CheckpointId),
    work_item_id: nullableField(WorkItemId),
  }),
  event('dezuva.projection.ready', {
    dezuva_projection_id: DezuvaProjectionId,
    goal_id: nullableField(GoalId),
  }),
  event('approval.requested', {
    approval_request_id: ApprovalRequestId,
    risk_class: RiskClass,
    action: v.string(),
  }),
  event('approval.resolved', { approval_request_id: ApprovalRequestId, status: ApprovalStatus }),
  event('gestor.proposal.created', {
    approval_request_id: nullableField(ApprovalRequestId),
    action: v.string(),
  }),
  event('source.health_changed', {
    connection_id: SourceConnectionId,
    state: SourceHealthState,
    previous_state: nullableField(SourceHealthState),
  }),
  event('field.event_recorded', {
    field_event_id: FieldEventId,
    family: FieldFamilyKey,
    event_type: FieldEventType,
    status: FieldEventStatus,
    device: DeviceMetadata,
  }),
]);

// The variant alone takes an array for an object and then reports its
// missing `type`, which sends a reader hunting for a bad discriminator.
export const DomainEvent = plainObject(DomainEventShapes);
export type DomainEvent = v.InferOutput<typeof DomainEvent>;
export type DomainEventType = DomainEvent['type'];

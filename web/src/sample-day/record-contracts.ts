// Which contract each record of the sample day meets, by its place under
// `records`. One table for both places that hold the shipped day to its
// contracts: the unit suite (sample-day.test.ts) and the page's build
// (tooling/sample-day-check.ts), which refuses to ship a sample-day.json
// with a record that breaks its contract.
//
// `sampleDayProblems` never throws: a missing part, a record that is not
// there and a value of the wrong shape are all reported as problems.
import type { Contract } from '../contracts';
import * as C from '../contracts';
import { check } from '../contracts';

export type RecordContract = readonly [name: string, schema: Contract, path: string];

export const RECORD_CONTRACTS: readonly RecordContract[] = [
  ['Tenant', C.Tenant, 'organisation.tenant'],
  ['Area', C.Area, 'organisation.fieldArea'],
  ['Person (supervisor)', C.Person, 'organisation.supervisor'],
  ['Person (operator)', C.Person, 'organisation.operator'],
  ['Membership (supervisor)', C.Membership, 'organisation.supervisorMembership'],
  ['Membership (operator)', C.Membership, 'organisation.operatorMembership'],
  ['Tenant (reference)', C.Tenant, 'reference.tenant'],
  ['Area (reference)', C.Area, 'reference.area'],
  ['Person (lead)', C.Person, 'reference.lead'],
  ['Person (technician)', C.Person, 'reference.technician'],
  ['Membership (lead)', C.Membership, 'reference.leadMembership'],
  ['Membership (technician)', C.Membership, 'reference.technicianMembership'],
  ['Goal', C.Goal, 'work.goal'],
  ['Kpi', C.Kpi, 'work.kpi'],
  ['Checkpoint', C.Checkpoint, 'work.checkpoint'],
  ['Plan', C.Plan, 'work.plan'],
  ['WorkItem', C.WorkItem, 'work.workItem'],
  ['WorkItemExecutionSpec', C.WorkItemExecutionSpec, 'work.executionSpec'],
  ['WorkItemAssignment', C.WorkItemAssignment, 'work.assignment'],
  ['EvidenceRequirement', C.EvidenceRequirement, 'work.evidenceRequirement'],
  ['ImportMapping', C.ImportMapping, 'work.importMapping'],
  ['Evidence', C.Evidence, 'evidence.evidence'],
  ['EvidenceAsset', C.EvidenceAsset, 'evidence.asset'],
  ['EvidenceExtraction', C.EvidenceExtraction, 'evidence.extraction'],
  ['SufficiencyCheck', C.SufficiencyCheck, 'evidence.sufficiencyCheck'],
  ['VoiceCapture', C.VoiceCapture, 'evidence.voiceCapture'],
  ['WorkItemEvent', C.WorkItemEvent, 'evidence.workItemEvent'],
  ['OutboxEntry', C.OutboxEntry, 'outbox.entry'],
  ['IdempotencyReceipt', C.IdempotencyReceipt, 'outbox.receipt'],
  ['FieldFamily', C.FieldFamily, 'field.family'],
  ['RegistrationPoint', C.RegistrationPoint, 'field.point'],
  ['Shift', C.Shift, 'field.shift'],
  ['ShiftEvent', C.ShiftEvent, 'field.shiftEvent'],
  ['ZivReview', C.ZivReview, 'reviews.zivReview'],
  ['DezuvaProjection', C.DezuvaProjection, 'reviews.dezuvaProjection'],
  ['Scenario', C.Scenario, 'reviews.scenario'],
  ['AiReportDraft (all rules)', C.AiReportDraft, 'reviews.aiReportDraft'],
  ['ApprovalRequest', C.ApprovalRequest, 'reviews.approvalRequest'],
  ['HumanRatification', C.HumanRatification, 'reviews.ratification'],
  ['AuditEvent', C.AuditEvent, 'reviews.auditEvent'],
  ['EvaluationSnapshot (all rules)', C.EvaluationSnapshot, 'people.evaluationSnapshot'],
  ['RhDossier', C.RhDossier, 'people.rhDossier'],
  ['RhCase', C.RhCase, 'people.rhCase'],
  ['AgentAccessGrant', C.AgentAccessGrant, 'grant'],
  ['AgentParticipant (ziv)', C.AgentParticipant, 'conversation.participants.ziv'],
  ['AgentParticipant (dezuva)', C.AgentParticipant, 'conversation.participants.dezuva'],
  ['AgentParticipant (rezera)', C.AgentParticipant, 'conversation.participants.rezera'],
  ['AgentParticipant (dudirevud)', C.AgentParticipant, 'conversation.participants.dudirevud'],
  ['ConversationProfile', C.ConversationProfile, 'conversation.profile'],
  ['Thread', C.Thread, 'conversation.thread'],
  ['Message (desktop)', C.Message, 'conversation.desktopMessage'],
  ['Message (mobile)', C.Message, 'conversation.mobileMessage'],
  ['Turn (desktop)', C.Turn, 'conversation.desktopTurn'],
  ['Turn (mobile)', C.Turn, 'conversation.mobileTurn'],
  ['DispatchTrace', C.DispatchTrace, 'conversation.dispatchTrace'],
  ['DerivedAction', C.DerivedAction, 'conversation.derivedAction'],
];

/** The value at a dotted `path` under `root`; undefined where the path leads nowhere. */
export function valueAt(root: unknown, path: string): unknown {
  let value = root;
  for (const key of path.split('.')) {
    if (typeof value !== 'object' || value === null || !Object.hasOwn(value, key)) {
      return undefined;
    }
    value = (value as Record<string, unknown>)[key];
  }
  return value;
}

/**
 * Every record of `day` (a parsed sample-day.json) that breaks its contract,
 * one line each: the record's name and place, then each rule it breaks with
 * the path of the offending key ("Goal (records.work.goal) is invalid: at
 * status: Invalid type: ..."). Empty when every record meets its contract.
 */
export function sampleDayProblems(day: unknown): string[] {
  const records = valueAt(day, 'records');
  if (typeof records !== 'object' || records === null) return ['the sample day has no records'];
  const problems: string[] = [];
  for (const [name, schema, path] of RECORD_CONTRACTS) {
    const label = `${name} (records.${path})`;
    const checked = check(schema, valueAt(records, path), label);
    if (!checked.ok) problems.push(checked.detail ?? label);
  }
  return problems;
}

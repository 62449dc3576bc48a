import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { DomainEvent, DomainEventShapes } from './domain-event';
import { ContractValidationError, validate } from './validation';

const TENANT = '11111111-1111-4111-8111-111111110001';
const A = '33333333-3333-4333-8333-333333330001';
const B = '33333333-3333-4333-8333-333333330002';
const AT = '2026-06-08T11:00:00.000Z';
const health = { state: 'live', as_of: AT, freshness_seconds: null, connection_id: null };
const device = {
  tenant_id: TENANT,
  actor_id: B,
  device_id: 'device-lalo-01',
  client_generated_at: AT,
  idempotency_key: null,
  source_health: health,
  sync_state: 'synced',
  local_outbox_id: null,
  reported_location: null,
};
const common = { tenant_id: TENANT, occurred_at: AT };

function issuesOf(value: unknown) {
  try {
    validate(DomainEvent, value);
  } catch (error) {
    if (error instanceof ContractValidationError) return error.issues;
    throw error;
  }
  return [];
}

// One valid event of each type, with its required fields only.
const EXAMPLES: Record<string, Record<string, unknown>> = {
  'work_item.assigned': { work_item_id: A, assignee_person_id: B },
  'work_item.status_changed': { work_item_id: A, from: 'assigned', to: 'in_progress' },
  'work_item.event_created': { work_item_id: A, work_item_event_id: B, event_type: 'checkin' },
  'shift.started': { shift_id: A, person_id: B, device },
  'shift.ended': { shift_id: A, person_id: B, device },
  'shift.event_created': { shift_id: A, shift_event_id: B, event_type: 'paused' },
  'evidence.captured': { evidence_id: A, device },
  'evidence.uploaded': { evidence_id: A, asset_id: B, device },
  'evidence.sync_failed': { evidence_id: A, idempotency_key: '', reason: 'timeout', device },
  'evidence.extraction_completed': { evidence_id: A, extraction_id: B, confidence: 'medium' },
  'evidence.extraction_failed': { evidence_id: A, reason: 'unreadable' },
  'evidence.sufficiency_passed': { evidence_id: A, check_id: B },
  'evidence.sufficiency_failed': { evidence_id: A, check_id: B },
  'voice_report.transcribed': { voice_capture_id: A, confidence: 'low', device },
  'report.ai_drafted': { ai_report_draft_id: A, subject_ref: `work_item:${B}` },
  'report.human_ratified': { ai_report_draft_id: A, ratification_id: B, decision: 'ratified' },
  'ziv.review.created': { ziv_review_id: A, verdict: 'approved', drift_class: 'none' },
  'drift.raised': { drift_class: 'negative' },
  'drift.resolved': {},
  'dezuva.projection.ready': { dezuva_projection_id: A },
  'approval.requested': { approval_request_id: A, risk_class: 'R2', action: 'plan.approve' },
  'approval.resolved': { approval_request_id: A, status: 'approved' },
  'gestor.proposal.created': { action: 'support.request' },
  'source.health_changed': { connection_id: A, state: 'stale' },
  'field.event_recorded': {
    field_event_id: A,
    family: 'logistics',
    event_type: 'arrival',
    status: 'flagged',
    device,
  },
};

const DEVICE_ORIGINATED = [
  'shift.started',
  'shift.ended',
  'evidence.captured',
  'evidence.uploaded',
  'evidence.sync_failed',
  'voice_report.transcribed',
  'field.event_recorded',
];

describe('DomainEvent', () => {
  it('dispatches on exactly the type names of the table above', () => {
    expect(DomainEventShapes.options.map((option) => option.entries.type.literal)).toEqual(
      Object.keys(EXAMPLES),
    );
  });

  it.each(Object.entries(EXAMPLES))('validates %s and drops undeclared keys', (type, fields) => {
    const output = validate(DomainEvent, { type, ...common, ...fields, extra: 1 });
    expect(output).toMatchObject({ type, ...common, ...fields });
    expect(output).not.toHaveProperty('extra');
  });

  it.each(Object.entries(EXAMPLES))('%s requires tenant_id and occurred_at', (type, fields) => {
    expect(issuesOf({ type, ...fields }).map((i) => i.path)).toEqual(['tenant_id', 'occurred_at']);
  });

  it.each([
    ['drift.resolved', { checkpoint_id: null, work_item_id: null }],
    ['drift.raised', { checkpoint_id: null, work_item_id: null }],
    ['evidence.captured', { work_item_id: null }],
    ['evidence.sufficiency_failed', { missing: [] }],
    ['dezuva.projection.ready', { goal_id: null }],
    ['gestor.proposal.created', { approval_request_id: null }],
    ['source.health_changed', { previous_state: null }],
  ])('%s fills %o', (type, defaults) => {
    expect(validate(DomainEvent, { type, ...common, ...EXAMPLES[type] })).toEqual({
      type,
      ...common,
      ...EXAMPLES[type],
      ...defaults,
    });
  });

  it.each(DEVICE_ORIGINATED)('%s needs valid device metadata', (type) => {
    const rest = Object.fromEntries(
      Object.entries(EXAMPLES[type]!).filter(([key]) => key !== 'device'),
    );
    expect(issuesOf({ type, ...common, ...rest }).map((i) => i.path)).toEqual(['device']);
    expect(
      issuesOf({ type, ...common, ...rest, device: { ...device, sync_state: 'lost' } }).map(
        (i) => i.path,
      ),
    ).toEqual(['device.sync_state']);
  });

  it.each([
    [
      'ziv.review.created without drift_class',
      { type: 'ziv.review.created', ziv_review_id: A, verdict: 'approved' },
      'drift_class',
    ],
    [
      'a status_changed to an unknown status',
      { ...EXAMPLES['work_item.status_changed'], type: 'work_item.status_changed', to: 'archived' },
      'to',
    ],
    [
      'a shift event of a work-item event type',
      { ...EXAMPLES['shift.event_created'], type: 'shift.event_created', event_type: 'checkin' },
      'event_type',
    ],
    [
      'a ratification with an approval status',
      { ...EXAMPLES['report.human_ratified'], type: 'report.human_ratified', decision: 'approved' },
      'decision',
    ],
    [
      'a field event of another shape’s field',
      {
        ...EXAMPLES['field.event_recorded'],
        type: 'field.event_recorded',
        family: 'sales',
        status: 'accepted',
        event_type: 'paused',
      },
      'event_type',
    ],
  ])('refuses %s', (_name, value, path) => {
    expect(issuesOf({ ...common, ...value }).map((i) => i.path)).toEqual([path]);
  });

  it('accepts an idempotency key of any length in evidence.sync_failed', () => {
    const event = { type: 'evidence.sync_failed', ...common, ...EXAMPLES['evidence.sync_failed'] };
    expect(validate(DomainEvent, { ...event, idempotency_key: 'k'.repeat(500) }).type).toBe(
      'evidence.sync_failed',
    );
  });

  it.each([
    ['a missing type', { ...common }],
    ['an unknown type', { type: 'work_item.deleted', ...common, work_item_id: A }],
    ['a type in another case', { type: 'Drift.Resolved', ...common }],
  ])('refuses %s, listing the allowed names, guessing nothing', (_name, value) => {
    const issues = issuesOf(value);
    expect(issues).toHaveLength(1);
    expect(issues[0]!.path).toBe('type');
    for (const type of Object.keys(EXAMPLES)) expect(issues[0]!.message).toContain(`"${type}"`);
  });

  it.each([null, [], [{ type: 'drift.resolved', ...common }], 'drift.resolved', 3])(
    'refuses %o as the wrong type at the root',
    (value) => {
      expect(v.safeParse(DomainEvent, value).success).toBe(false);
      expect(issuesOf(value)).toEqual([{ path: '', message: 'expected an object' }]);
    },
  );
});

import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { Area } from './area';
import { Checkpoint } from './checkpoint';
import { Evidence } from './evidence';
import { EvidenceAsset } from './evidence-asset';
import { EvidenceExtraction } from './evidence-extraction';
import { EvidenceRequirement } from './evidence-requirement';
import { FieldEvent } from './field-event';
import { FieldFamily } from './field-family';
import { Goal } from './goal';
import { Kpi } from './kpi';
import { Membership } from './membership';
import { Person } from './person';
import { Plan } from './plan';
import { Position } from './position';
import { RegistrationPoint } from './registration-point';
import { Shift } from './shift';
import { ShiftEvent } from './shift-event';
import { SufficiencyCheck } from './sufficiency-check';
import { Team } from './team';
import { Tenant } from './tenant';
import { TimeWindow } from './time-window';
import { issuesOf, validate } from './validation';
import { VoiceCapture } from './voice-capture';
import { WorkItem } from './work-item';
import { WorkItemAssignment } from './work-item-assignment';
import { WorkItemEvent } from './work-item-event';
import { WorkItemExecutionSpec } from './work-item-execution-spec';

const id = (n: number) => `11111111-1111-4111-8111-${String(n).padStart(12, '0')}`;
const TENANT = id(1);
const AT = '2026-06-08T08:00:00.000Z';
const health = { state: 'snapshot', as_of: AT, freshness_seconds: null, connection_id: null };
const HASH = 'ab'.repeat(32);

// For every record: the smallest complete input (every key required) and the
// defaults that validation must fill in for the keys left out.
const records: [string, v.GenericSchema, Record<string, unknown>, Record<string, unknown>][] = [
  ['Tenant', Tenant, { id: TENANT, name: 'Acme', slug: 'acme', created_at: AT }, {}],
  [
    'Person',
    Person,
    { id: id(2), tenant_id: TENANT, full_name: 'Ana', created_at: AT },
    { email: null, area_id: null, position_id: null },
  ],
  [
    'Membership',
    Membership,
    { id: id(3), tenant_id: TENANT, person_id: id(2), created_at: AT },
    { roles: [], status: 'active' },
  ],
  [
    'Area',
    Area,
    { id: id(4), tenant_id: TENANT, name: 'Operación', created_at: AT },
    { parent_area_id: null },
  ],
  [
    'Team',
    Team,
    { id: id(5), tenant_id: TENANT, name: 'Norte', created_at: AT },
    { area_id: null },
  ],
  [
    'Position',
    Position,
    { id: id(6), tenant_id: TENANT, title: 'Supervisora', created_at: AT },
    { area_id: null },
  ],
  [
    'Goal',
    Goal,
    { id: id(7), tenant_id: TENANT, title: 'Cobertura', period_kind: 'weekly', created_at: AT },
    { area_id: null, owner_person_id: null, description: null, status: 'draft' },
  ],
  [
    'Kpi',
    Kpi,
    {
      id: id(8),
      tenant_id: TENANT,
      goal_id: id(7),
      name: 'Visitas',
      unit: 'porcentaje',
      target_value: 95,
      direction: 'increase',
      created_at: AT,
    },
    {},
  ],
  [
    'Checkpoint',
    Checkpoint,
    {
      id: id(9),
      tenant_id: TENANT,
      goal_id: id(7),
      period_kind: 'daily',
      period_start: AT,
      period_end: AT,
      expected_value: 0.5,
      source_health: health,
      created_at: AT,
    },
    {
      kpi_id: null,
      actual_value: null,
      drift_class: 'none',
      ziv_review_id: null,
      dezuva_projection_id: null,
      status: 'open',
    },
  ],
  [
    'Plan',
    Plan,
    {
      id: id(10),
      tenant_id: TENANT,
      title: 'Semana 24',
      horizon_start: AT,
      horizon_end: AT,
      created_at: AT,
    },
    { goal_id: null, status: 'draft', drafted_by: 'human' },
  ],
  [
    'WorkItem',
    WorkItem,
    { id: id(11), tenant_id: TENANT, title: 'Visita', created_at: AT, updated_at: AT },
    {
      plan_id: null,
      goal_id: null,
      area_id: null,
      objective: null,
      close_criteria: null,
      priority: 'medium',
      status: 'assigned',
      progress_pct: 0,
    },
  ],
  [
    'WorkItemExecutionSpec',
    WorkItemExecutionSpec,
    { id: id(12), tenant_id: TENANT, work_item_id: id(11), created_at: AT, updated_at: AT },
    {
      scheduled_start: null,
      scheduled_end: null,
      time_estimate_min: null,
      time_actual_min: null,
      steps: [],
      instructions: null,
      area_label: null,
      characteristics: null,
      expected_evidence_note: null,
    },
  ],
  [
    'WorkItemAssignment',
    WorkItemAssignment,
    {
      id: id(13),
      tenant_id: TENANT,
      work_item_id: id(11),
      assignee_person_id: id(2),
      assigned_at: AT,
    },
    { assigned_by_person_id: null },
  ],
  [
    'WorkItemEvent',
    WorkItemEvent,
    {
      id: id(14),
      tenant_id: TENANT,
      work_item_id: id(11),
      event_type: 'started',
      actor_id: id(2),
      actor_kind: 'human',
      created_at: AT,
    },
    { payload: {}, source_health: null, idempotency_key: null },
  ],
  [
    'EvidenceRequirement',
    EvidenceRequirement,
    { id: id(15), tenant_id: TENANT, work_item_id: id(11), description: 'Foto', created_at: AT },
    { expected_formats: [], min_count: 1, required: true },
  ],
  [
    'Evidence',
    Evidence,
    {
      id: id(16),
      tenant_id: TENANT,
      submitted_by_person_id: id(2),
      format: 'jpeg',
      source_health: health,
      captured_at: AT,
      created_at: AT,
    },
    {
      work_item_id: null,
      requirement_id: null,
      sub_level: null,
      state: 'received',
      local_state: null,
      idempotency_key: null,
    },
  ],
  [
    'EvidenceAsset',
    EvidenceAsset,
    {
      id: id(17),
      tenant_id: TENANT,
      evidence_id: id(16),
      storage_path: 'tenants/acme/evidence/ob-0001.jpg',
      mime_type: 'image/jpeg',
      byte_size: 0,
      file_hash: HASH,
      created_at: AT,
    },
    {},
  ],
  [
    'EvidenceExtraction',
    EvidenceExtraction,
    {
      id: id(18),
      tenant_id: TENANT,
      evidence_id: id(16),
      parser: 'vision_ocr',
      confidence: 'medium',
      source_health: health,
      created_at: AT,
    },
    { extracted_text: null, fields: null },
  ],
  [
    'SufficiencyCheck',
    SufficiencyCheck,
    {
      id: id(19),
      tenant_id: TENANT,
      evidence_id: id(16),
      passed: false,
      confidence: 'low',
      source_health: health,
      created_at: AT,
    },
    { missing: [], reasons: [] },
  ],
  [
    'VoiceCapture',
    VoiceCapture,
    {
      id: id(20),
      tenant_id: TENANT,
      submitted_by_person_id: id(2),
      source_health: health,
      created_at: AT,
    },
    {
      work_item_id: null,
      state: 'idle',
      transcript: null,
      confidence: null,
      provider_ref: null,
      duration_seconds: null,
      idempotency_key: null,
    },
  ],
  ['TimeWindow', TimeWindow, { dow: 0, start: '07:20', end: '15:00' }, {}],
  [
    'FieldFamily',
    FieldFamily,
    {
      id: id(21),
      tenant_id: TENANT,
      key: 'attendance',
      layout_profile: 'shift_attendance',
      default_radius_m: 150,
      created_at: AT,
    },
    {
      label_i18n: {},
      allowed_actions: [],
      time_windows: [],
      evidence_profile: [],
      registration_point_kinds: [],
      active: true,
    },
  ],
  [
    'RegistrationPoint',
    RegistrationPoint,
    {
      id: id(22),
      tenant_id: TENANT,
      family_key: 'attendance',
      name: 'Sucursal Centro',
      kind: 'branch',
      lat: 19.43,
      lng: -99.13,
      radius_m: 150,
      source_health: health,
      created_at: AT,
    },
    {
      time_windows: [],
      allowed_actions: [],
      manager_key_ref: null,
      coordinates_source: 'manual',
      manager_gate_required: false,
      status: 'active',
      updated_at: null,
    },
  ],
  [
    'Shift',
    Shift,
    { id: id(23), tenant_id: TENANT, person_id: id(2), created_at: AT },
    {
      status: 'not_started',
      started_at: null,
      ended_at: null,
      check_in_location: null,
      check_out_location: null,
    },
  ],
  [
    'ShiftEvent',
    ShiftEvent,
    {
      id: id(24),
      tenant_id: TENANT,
      shift_id: id(23),
      event_type: 'started',
      actor_id: id(2),
      actor_kind: 'human',
      created_at: AT,
    },
    { location: null, source_health: null },
  ],
  [
    'FieldEvent',
    FieldEvent,
    {
      id: id(25),
      tenant_id: TENANT,
      person_id: id(2),
      family: 'attendance',
      event_type: 'check_in',
      device_id: 'ipad-7',
      occurred_at: AT,
      synced_at: AT,
      status: 'accepted',
      rule: { geofence: null, window: null },
      source_health: health,
      created_at: AT,
    },
    {
      point_id: null,
      shift_id: null,
      location: null,
      offline_created_at: null,
      flag_reasons: [],
      evidence_refs: [],
      idempotency_key: null,
      approval_request_id: null,
    },
  ],
];

const base = Object.fromEntries(records.map(([name, , input]) => [name, input]));
const schemas = Object.fromEntries(records.map(([name, schema]) => [name, schema]));

function issuesFor(name: string, patch: Record<string, unknown>) {
  const result = v.safeParse(schemas[name]!, { ...base[name], ...patch });
  return result.success ? [] : issuesOf(result.issues);
}

describe('core entities', () => {
  it.each(records)(
    '%s fills its defaults and drops undeclared keys',
    (_name, schema, input, defaults) => {
      expect(validate(schema, { ...input, undeclared: 1 })).toEqual({ ...input, ...defaults });
    },
  );

  it.each(records)('%s requires every key of its smallest input', (_name, schema, input) => {
    for (const key of Object.keys(input)) {
      const rest = { ...input };
      delete rest[key];
      const result = v.safeParse(schema, rest);
      expect(result.success ? [] : issuesOf(result.issues).map((i) => i.path), key).toEqual([key]);
    }
  });

  it('carries tenant_id on every entity but Tenant (a TimeWindow is part of one)', () => {
    const without = records.filter(([, , input]) => !('tenant_id' in input)).map(([name]) => name);
    expect(without).toEqual(['Tenant', 'TimeWindow']);
  });

  it.each([
    ['Membership', { roles: ['field_operator', 'supervisor'] }],
    ['Membership', { status: 'invited' }],
    ['Person', { email: null }],
    ['Person', { email: "Ana.O'Neil+ops@Mail.Example.MX" }],
    ['WorkItem', { progress_pct: 100 }],
    ['WorkItemEvent', { idempotency_key: 'k' }],
    ['WorkItemEvent', { payload: { from: 'assigned', to: 'in_progress' } }],
    ['WorkItemExecutionSpec', { steps: [{ n: 1, text: 'Llegar' }] }],
    ['Checkpoint', { ziv_review_id: id(90), actual_value: -3 }],
    ['EvidenceExtraction', { fields: { total: 3 } }],
    ['VoiceCapture', { duration_seconds: 0.5 }],
    ['TimeWindow', { dow: 6, start: '99:99', end: '00:00' }],
    ['FieldFamily', { label_i18n: { es: 'Asistencia', en: 'Attendance' } }],
    ['RegistrationPoint', { lat: -90, lng: 180 }],
    ['FieldEvent', { rule: {} }],
    ['FieldEvent', { rule: { window: { in_window: false, matched: null } } }],
    ['FieldEvent', { idempotency_key: `${TENANT}:field_event:ob-0002` }],
  ])('%s accepts %j', (name, patch) => {
    expect(issuesFor(name, patch)).toEqual([]);
  });

  it.each([
    ['Membership', { status: 'banned' }, 'status'],
    ['Person', { email: 'ana@example.c' }, 'email'],
    ['Person', { email: 'ana@example' }, 'email'],
    ['Person', { email: '.ana@example.com' }, 'email'],
    ['Person', { email: 'an..a@example.com' }, 'email'],
    ['Person', { email: 'ana.@example.com' }, 'email'],
    ['Person', { email: 'ana@-example.com' }, 'email'],
    ['Tenant', { slug: '' }, 'slug'],
    ['Kpi', { direction: 'up' }, 'direction'],
    ['WorkItem', { progress_pct: 101 }, 'progress_pct'],
    ['WorkItem', { progress_pct: 50.5 }, 'progress_pct'],
    ['WorkItem', { progress_pct: -1 }, 'progress_pct'],
    ['WorkItem', { status: 'closed' }, 'status'],
    ['WorkItemExecutionSpec', { steps: [{ n: 0, text: 'Llegar' }] }, 'steps.0.n'],
    ['WorkItemExecutionSpec', { time_estimate_min: 1.5 }, 'time_estimate_min'],
    ['WorkItemEvent', { payload: ['x'] }, 'payload'],
    ['WorkItemEvent', { actor_kind: 'robot' }, 'actor_kind'],
    ['EvidenceRequirement', { min_count: 0 }, 'min_count'],
    ['EvidenceRequirement', { expected_formats: ['gif'] }, 'expected_formats.0'],
    ['EvidenceExtraction', { fields: [1, 2] }, 'fields'],
    ['VoiceCapture', { duration_seconds: -1 }, 'duration_seconds'],
    ['TimeWindow', { dow: 7 }, 'dow'],
    ['TimeWindow', { dow: 1.5 }, 'dow'],
    ['TimeWindow', { end: '15:00:00' }, 'end'],
    ['FieldFamily', { label_i18n: { es: '' } }, 'label_i18n.es'],
    ['FieldFamily', { label_i18n: ['Asistencia'] }, 'label_i18n'],
    ['FieldFamily', { default_radius_m: 0 }, 'default_radius_m'],
    [
      'FieldFamily',
      { time_windows: [{ dow: 1, start: '7:20', end: '15:00' }] },
      'time_windows.0.start',
    ],
    ['RegistrationPoint', { lat: 90.0001 }, 'lat'],
    ['RegistrationPoint', { radius_m: 12.5 }, 'radius_m'],
    ['RegistrationPoint', { manager_key_ref: 'the-key-itself' }, 'manager_key_ref'],
    ['Shift', { status: 'paused' }, 'status'],
    ['ShiftEvent', { event_type: 'check_in' }, 'event_type'],
    ['FieldEvent', { rule: [] }, 'rule'],
    ['FieldEvent', { rule: { window: { in_window: true } } }, 'rule.window.matched'],
    [
      'FieldEvent',
      { rule: { geofence: { distance_m: 10, radius_m: 0, in_range: true } } },
      'rule.geofence.radius_m',
    ],
    ['FieldEvent', { flag_reasons: ['too_late'] }, 'flag_reasons.0'],
    ['FieldEvent', { evidence_refs: ['ob-0001'] }, 'evidence_refs.0'],
    ['FieldEvent', { idempotency_key: 'short' }, 'idempotency_key'],
    ['FieldEvent', { device_id: '' }, 'device_id'],
  ])('%s rejects %j at %s', (name, patch, path) => {
    expect(issuesFor(name, patch).map((i) => i.path)).toEqual([path]);
  });

  it.each([
    ['07:20', true],
    ['7:20', false],
    ['07:2', false],
    ['0720', false],
    ['07:20\n', false],
    [' 07:20', false],
    ['٠٧:٢٠', false],
  ])('TimeWindow start %j is accepted: %s', (start, ok) => {
    const issues = issuesFor('TimeWindow', { start });
    expect(issues).toEqual(ok ? [] : [{ path: 'start', message: 'expected a time as HH:MM' }]);
  });

  it.each([
    [HASH, true],
    ['a'.repeat(63), false],
    ['a'.repeat(65), false],
    [HASH.toUpperCase(), false],
    ['g'.repeat(64), false],
  ])('EvidenceAsset file_hash %s is accepted: %s', (file_hash, ok) => {
    const issues = issuesFor('EvidenceAsset', { file_hash });
    expect(issues).toEqual(
      ok ? [] : [{ path: 'file_hash', message: 'expected 64 lower-case hexadecimal digits' }],
    );
  });

  it('fills the parts of a FieldEvent rule given as an empty object', () => {
    expect(validate(FieldEvent, { ...base.FieldEvent, rule: {} }).rule).toEqual({
      geofence: null,
      window: null,
    });
  });
});

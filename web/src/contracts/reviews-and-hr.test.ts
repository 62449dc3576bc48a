import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { AiReportDraft } from './ai-report-draft';
import { ApprovalRequest } from './approval-request';
import { DezuvaProjection } from './dezuva-projection';
import { EvaluationSnapshot, EvaluationSnapshotFields } from './evaluation-snapshot';
import { HumanRatification } from './human-ratification';
import { RhCase, RhCaseResolution } from './rh-case';
import { RhCaseEvent } from './rh-case-event';
import { RhDossier, RhDossierOptionalReading } from './rh-dossier';
import { Scenario } from './scenario';
import { ZivReview } from './ziv-review';
import { issuesOf, validate } from './validation';

const id = (n: number) => `11111111-1111-4111-8111-${String(n).padStart(12, '0')}`;
const tenant_id = id(1);
const at = '2026-06-08T11:20:00.000Z';
const source_health = {
  state: 'snapshot',
  as_of: at,
  freshness_seconds: null,
  connection_id: null,
};
const scenario = { kind: 'risk', narrative: 'La meta cierra bajo plan.', confidence: 'medium' };
const snapshot = {
  id: id(60),
  tenant_id,
  team_id: id(4),
  period_start: '2026-06-08T00:00:00Z',
  period_end: '2026-06-08T23:59:00Z',
  dimension: 'quality',
  score: 82.5,
  confidence: 'medium',
  source_health,
  created_at: at,
};
const dossier = {
  id: id(70),
  tenant_id,
  person_id: id(10),
  period_start: '2026-06-01T00:00:00Z',
  period_end: '2026-06-30T23:59:00Z',
  tavimek_reading: 'No hay base para sancion automatica; existe una brecha operativa revisable.',
  source_health,
  created_at: at,
};
const dossierDefaults = {
  events_count: 0,
  anomalies_count: 0,
  evidence_sufficiency_pct: null,
  latest_tavimek_reading: null,
  trend: 'unknown',
  open_cases_count: 0,
  status: 'active',
  approval_request_id: null,
};
const projection = {
  id: id(30),
  tenant_id,
  scenarios: [scenario],
  confidence: 'low',
  source_health,
  created_at: at,
};
const rhCase = {
  id: id(100),
  tenant_id,
  dossier_id: id(70),
  person_id: id(10),
  case_type: 'bajo_rendimiento',
  summary: 'Tres cierres sin evidencia final.',
  source_health,
  created_at: at,
};
const approval = {
  id: id(80),
  tenant_id,
  action: 'support.request',
  risk_class: 'R2',
  requested_by_actor_id: id(10),
  requested_by_kind: 'human',
  reason: 'Soporte con la remisión.',
  created_at: at,
};
const resolution = {
  outcome: 'dismissed',
  text: 'Sin base suficiente.',
  resolved_by: id(11),
  approval_request_id: id(80),
};

// Each record with only its required keys, and what validation fills in.
const shapes = [
  {
    name: 'ZivReview',
    schema: ZivReview,
    minimal: {
      id: id(20),
      tenant_id,
      verdict: 'needs_more_evidence',
      confidence: 'medium',
      explanation: 'Falta la foto de cierre.',
      source_health,
      created_at: at,
    },
    defaults: {
      work_item_id: null,
      checkpoint_id: null,
      evidence_id: null,
      drift_class: 'none',
      missing_evidence: [],
      recommended_action: null,
      created_by_agent: 'ziv',
    },
  },
  {
    name: 'DezuvaProjection',
    schema: DezuvaProjection,
    minimal: projection,
    defaults: {
      goal_id: null,
      checkpoint_id: null,
      scenarios: [{ ...scenario, assumptions: [] }],
      recommended_action: null,
      sources_used: [],
      created_by_agent: 'dezuva',
    },
  },
  {
    name: 'Scenario',
    schema: Scenario,
    minimal: { id: id(31), tenant_id, ...scenario, source_health, created_at: at },
    defaults: {
      dezuva_projection_id: null,
      goal_id: null,
      checkpoint_id: null,
      assumptions: [],
      created_by_agent: 'dezuva',
    },
  },
  {
    name: 'AiReportDraft',
    schema: AiReportDraft,
    minimal: {
      id: id(50),
      tenant_id,
      subject_ref: `work_item:${id(40)}`,
      body: 'Visita 1042 completada.',
      evidence_refs: [id(41)],
      source_health,
      confidence: 'medium',
      created_by_agent: 'ziv',
      audit_ref: `audit:${tenant_id}:report.ai_drafted:R1`,
      created_at: at,
    },
    defaults: {
      state: 'ai_drafted',
      missing_evidence: [],
      recommended_action: null,
      subject_kind: 'other',
      required_human_review: true,
      generated_by: 'ai_draft',
      ratification_id: null,
      updated_at: null,
    },
  },
  {
    name: 'ApprovalRequest',
    schema: ApprovalRequest,
    minimal: approval,
    defaults: {
      status: 'requested',
      affected: null,
      proposed_change: null,
      evidence_used: [],
      approver_role: null,
      resolved_by_person_id: null,
      resolved_at: null,
    },
  },
  {
    name: 'HumanRatification',
    schema: HumanRatification,
    minimal: {
      id: id(90),
      tenant_id,
      ratified_by_person_id: id(11),
      decision: 'needs_more_evidence',
      created_at: at,
    },
    defaults: { ai_report_draft_id: null, approval_request_id: null, note: null },
  },
  {
    name: 'EvaluationSnapshot',
    schema: EvaluationSnapshot,
    minimal: snapshot,
    defaults: { person_id: null, note: null, created_by_agent: 'ziv', generated_by: 'ai_draft' },
  },
  { name: 'RhDossier', schema: RhDossier, minimal: dossier, defaults: dossierDefaults },
  {
    name: 'RhDossierOptionalReading',
    schema: RhDossierOptionalReading,
    minimal: { ...dossier, tavimek_reading: undefined },
    defaults: { ...dossierDefaults, tavimek_reading: null },
  },
  {
    name: 'RhCase',
    schema: RhCase,
    minimal: rhCase,
    defaults: {
      status: 'draft',
      evidence_refs: [],
      severity: 'medium',
      source_event_ids: [],
      supervisor_report_ids: [],
      human_gate_required: true,
      assigned_role: null,
      resolution: null,
      idempotency_key: null,
      approval_request_id: null,
      updated_at: null,
    },
  },
  {
    name: 'RhCaseEvent',
    schema: RhCaseEvent,
    minimal: {
      id: id(110),
      tenant_id,
      case_id: id(100),
      event_type: 'opened',
      actor_id: id(10),
      actor_kind: 'agent',
      created_at: at,
    },
    defaults: { payload: {}, approval_request_id: null },
  },
];

describe.each(shapes)('$name', ({ schema, minimal, defaults }) => {
  const present = Object.keys(minimal).filter(
    (key) => minimal[key as keyof typeof minimal] !== undefined,
  );

  it('fills its defaults', () => {
    expect(validate(schema, minimal)).toEqual({ ...minimal, ...defaults });
  });

  it.each(present)('fails without %s', (key) => {
    expect(v.safeParse(schema, { ...minimal, [key]: undefined }).success).toBe(false);
  });

  it('drops an undeclared key', () => {
    expect(validate(schema, { ...minimal, extra: 1 })).not.toHaveProperty('extra');
  });
});

const firstPath = (schema: v.GenericSchema, value: unknown) =>
  issuesOf(v.safeParse(schema, value).issues ?? [])[0]?.path ?? null;

describe('field rules', () => {
  it.each([
    [
      'a projection without scenarios',
      DezuvaProjection,
      { ...projection, scenarios: [] },
      'scenarios',
    ],
    ['a resolution', RhCaseResolution, resolution, null],
    [
      'a resolution without its approval request',
      RhCaseResolution,
      { ...resolution, approval_request_id: undefined },
      'approval_request_id',
    ],
    [
      'a resolution closed rather than resolved',
      RhCaseResolution,
      { ...resolution, outcome: 'closed' },
      'outcome',
    ],
    [
      'a dossier reading of null',
      RhDossier,
      { ...dossier, tavimek_reading: null },
      'tavimek_reading',
    ],
    ['a sufficiency of 100', RhDossier, { ...dossier, evidence_sufficiency_pct: 100 }, null],
    [
      'a sufficiency of 100.5',
      RhDossier,
      { ...dossier, evidence_sufficiency_pct: 100.5 },
      'evidence_sufficiency_pct',
    ],
    ['a score of 0', EvaluationSnapshot, { ...snapshot, score: 0 }, null],
    ['a score of -0.1', EvaluationSnapshot, { ...snapshot, score: -0.1 }, 'score'],
    [
      'a proposed change given as a list',
      ApprovalRequest,
      { ...approval, proposed_change: [] },
      'proposed_change',
    ],
    ['case evidence as plain strings', RhCase, { ...rhCase, evidence_refs: ['foto-1.jpg'] }, null],
  ] as const)('%s: first problem at %s', (_name, schema, value, path) => {
    expect(firstPath(schema, value)).toBe(path);
  });
});

describe('EvaluationSnapshot subject rule', () => {
  const neither = { ...snapshot, team_id: null };

  it('requires a person or a team, at person_id', () => {
    expect(issuesOf(v.safeParse(EvaluationSnapshot, neither).issues ?? [])).toEqual([
      {
        path: 'person_id',
        message: 'un snapshot de evaluación exige al menos un sujeto: person_id o team_id',
      },
    ]);
    expect(v.safeParse(EvaluationSnapshot, { ...neither, person_id: id(10) }).success).toBe(true);
  });

  it('is not part of the field rules alone', () => {
    expect(v.safeParse(EvaluationSnapshotFields, neither).success).toBe(true);
  });
});

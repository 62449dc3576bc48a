import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { AiReportDraft, AiReportDraftFields } from './ai-report-draft';
import { issuesOf } from './validation';

const NO_EVIDENCE = 'un reporte RH sin evidencia citada es inválido (evidence_refs >= 1)';
const HUMAN_SUBJECT = 'la revisión humana NO es desactivable cuando el sujeto es persona o caso';
const WEAK_CONFIDENCE = 'confianza low|none fuerza required_human_review===true';
const RATIFIED_WITHOUT_REF = 'un draft ratificado exige la referencia a su ratificación';
const AUTO_ACCEPTED =
  'required_human_review excluye auto_accepted_low_risk: lo que exige humano no se auto-acepta';

const TENANT = '11111111-1111-4111-8111-111111110001';
const EVIDENCE = '11111111-1111-4111-8111-111111110042';
const RATIFICATION = '11111111-1111-4111-8111-111111110077';

// One cited evidence, subject `other`, confidence `medium`, defaults for the rest.
const draft = {
  id: '11111111-1111-4111-8111-111111110050',
  tenant_id: TENANT,
  subject_ref: 'work_item:11111111-1111-4111-8111-111111110030',
  body: 'Visita 1042 completada con evidencia suficiente. El dia va bajo plan.',
  evidence_refs: [EVIDENCE],
  source_health: { state: 'snapshot', as_of: '2026-06-08T11:13:00.000Z' },
  confidence: 'medium',
  created_by_agent: 'ziv',
  audit_ref: `audit:${TENANT}:report.ai_drafted:R1`,
  created_at: '2026-06-08T11:13:00.000Z',
};

const problems = (value: unknown) => issuesOf(v.safeParse(AiReportDraft, value).issues ?? []);

describe('AiReportDraft', () => {
  it('accepts a cited draft with the defaults, which require human review', () => {
    expect(v.parse(AiReportDraft, draft)).toMatchObject({
      state: 'ai_drafted',
      subject_kind: 'other',
      required_human_review: true,
      generated_by: 'ai_draft',
      ratification_id: null,
    });
  });

  it.each([
    [
      'auto-accepted when no review is required',
      { state: 'auto_accepted_low_risk', required_human_review: false },
    ],
    ['ratified with its ratification', { state: 'ratified', ratification_id: RATIFICATION }],
    ['a person subject under review', { subject_kind: 'person', confidence: 'none' }],
  ])('accepts %s', (_name, changes) => {
    expect(problems({ ...draft, ...changes })).toEqual([]);
  });

  it.each([
    ['no cited evidence', { evidence_refs: [] }, [['evidence_refs', NO_EVIDENCE]]],
    ['evidence_refs absent', { evidence_refs: undefined }, [['evidence_refs', NO_EVIDENCE]]],
    [
      'a person subject without review',
      { subject_kind: 'person', required_human_review: false },
      [['required_human_review', HUMAN_SUBJECT]],
    ],
    [
      'a case subject with no confidence, without review',
      { subject_kind: 'case', confidence: 'none', required_human_review: false },
      [
        ['required_human_review', HUMAN_SUBJECT],
        ['required_human_review', WEAK_CONFIDENCE],
      ],
    ],
    [
      'low confidence without review',
      { confidence: 'low', required_human_review: false },
      [['required_human_review', WEAK_CONFIDENCE]],
    ],
    [
      'ratified without its ratification',
      { state: 'ratified' },
      [['ratification_id', RATIFIED_WITHOUT_REF]],
    ],
    [
      'auto-accepted with review left at its default',
      { state: 'auto_accepted_low_risk' },
      [['state', AUTO_ACCEPTED]],
    ],
    [
      'four rules broken at once',
      {
        evidence_refs: [],
        subject_kind: 'person',
        confidence: 'low',
        required_human_review: false,
        state: 'ratified',
      },
      [
        ['evidence_refs', NO_EVIDENCE],
        ['required_human_review', HUMAN_SUBJECT],
        ['required_human_review', WEAK_CONFIDENCE],
        ['ratification_id', RATIFIED_WITHOUT_REF],
      ],
    ],
  ])('rejects %s', (_name, changes, expected) => {
    expect(problems({ ...draft, ...changes })).toEqual(
      expected.map(([path, message]) => ({ path, message })),
    );
  });

  // A rule reported on `required_human_review` must not hide the next rule
  // on the same field, also when another field fails its type.
  it.each<[string, Record<string, unknown>, [string, string][]]>([
    [
      'a bad date',
      { created_at: 5 },
      [
        ['created_at', 'Invalid type: Expected string but received 5'],
        ['required_human_review', HUMAN_SUBJECT],
        ['required_human_review', WEAK_CONFIDENCE],
      ],
    ],
    [
      'a bad date and a ratified state without its ratification',
      { created_at: 5, state: 'ratified' },
      [
        ['created_at', 'Invalid type: Expected string but received 5'],
        ['required_human_review', HUMAN_SUBJECT],
        ['required_human_review', WEAK_CONFIDENCE],
        ['ratification_id', RATIFIED_WITHOUT_REF],
      ],
    ],
    [
      'an empty body',
      { body: '' },
      [
        ['body', 'expected at least 1 character'],
        ['required_human_review', HUMAN_SUBJECT],
        ['required_human_review', WEAK_CONFIDENCE],
      ],
    ],
  ])('reports every broken rule beside %s', (_name, bad, expected) => {
    const person = { subject_kind: 'person', confidence: 'low', required_human_review: false };
    expect(problems({ ...draft, ...person, ...bad })).toEqual(
      expected.map(([path, message]) => ({ path, message })),
    );
  });

  it('reports a bad field once, without judging a rule on it', () => {
    expect(problems({ ...draft, confidence: 'unknown', required_human_review: false })).toEqual([
      { path: 'confidence', message: expect.not.stringMatching(/confianza/) },
    ]);
  });

  it('checks field rules alone with AiReportDraftFields', () => {
    const broken = { ...draft, evidence_refs: [], state: 'ratified' };
    expect(v.safeParse(AiReportDraftFields, broken).success).toBe(true);
    expect(v.safeParse(AiReportDraftFields, { ...broken, evidence_refs: ['e-1'] }).success).toBe(
      false,
    );
  });
});

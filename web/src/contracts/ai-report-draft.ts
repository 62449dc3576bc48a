// AiReportDraft: a report written by an agent that a person must ratify
// unless it may be accepted automatically.
//
// Two validators: `AiReportDraftFields` checks the field rules alone;
// `AiReportDraft` adds the five rules that bind AI output to human review.
// Every rule is evaluated, so one draft can collect several problems; a
// rule whose inputs already failed their field rules is skipped rather than
// judged on bad data.
import * as v from 'valibot';
import { AgentName, AiDraftState, Confidence } from './enums';
import { AiReportDraftId, HumanRatificationId, TenantId } from './ids';
import { DateTime, Text1, UuidString, listField, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const ReportSubjectKind = v.picklist(['person', 'case', 'work_item', 'other']);
export type ReportSubjectKind = v.InferOutput<typeof ReportSubjectKind>;

/** Who wrote a report: a person, or an agent whose draft awaits people. */
export const ReportOrigin = v.picklist(['human', 'ai_draft']);
export type ReportOrigin = v.InferOutput<typeof ReportOrigin>;

export const AiReportDraftFields = v.object({
  id: AiReportDraftId,
  tenant_id: TenantId,
  /** Subject kind and id joined by a colon ("work_item:<uuid>"). */
  subject_ref: Text1,
  state: v.optional(AiDraftState, 'ai_drafted'),
  body: Text1,
  evidence_refs: listField(UuidString),
  source_health: SourceHealth,
  confidence: Confidence,
  missing_evidence: listField(v.string()),
  recommended_action: nullableField(v.string()),
  subject_kind: v.optional(ReportSubjectKind, 'other'),
  required_human_review: v.optional(v.boolean(), true),
  generated_by: v.optional(ReportOrigin, 'ai_draft'),
  ratification_id: nullableField(HumanRatificationId),
  created_by_agent: AgentName,
  /** "audit:<tenant id>:<operation>:<risk class>". */
  audit_ref: Text1,
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type AiReportDraftFields = v.InferOutput<typeof AiReportDraftFields>;

const HUMAN_SUBJECTS: readonly ReportSubjectKind[] = ['person', 'case'];
const WEAK_CONFIDENCE: readonly Confidence[] = ['low', 'none'];

type DraftKey = keyof AiReportDraftFields;

interface Rule {
  /** The fields the rule reads; it is skipped when any of them failed its field rules. */
  readonly reads: readonly DraftKey[];
  /** Where a broken rule is reported. */
  readonly at: DraftKey;
  readonly holds: (draft: AiReportDraftFields) => boolean;
  readonly message: string;
}

const RULES: readonly Rule[] = [
  {
    reads: ['evidence_refs'],
    at: 'evidence_refs',
    holds: (draft) => draft.evidence_refs.length > 0,
    message: 'un reporte RH sin evidencia citada es inválido (evidence_refs >= 1)',
  },
  {
    reads: ['subject_kind', 'required_human_review'],
    at: 'required_human_review',
    holds: (draft) => !HUMAN_SUBJECTS.includes(draft.subject_kind) || draft.required_human_review,
    message: 'la revisión humana NO es desactivable cuando el sujeto es persona o caso',
  },
  {
    reads: ['confidence', 'required_human_review'],
    at: 'required_human_review',
    holds: (draft) => !WEAK_CONFIDENCE.includes(draft.confidence) || draft.required_human_review,
    message: 'confianza low|none fuerza required_human_review===true',
  },
  {
    reads: ['state', 'ratification_id'],
    at: 'ratification_id',
    holds: (draft) => draft.state !== 'ratified' || draft.ratification_id !== null,
    message: 'un draft ratificado exige la referencia a su ratificación',
  },
  {
    reads: ['required_human_review', 'state'],
    at: 'state',
    holds: (draft) => !(draft.required_human_review && draft.state === 'auto_accepted_low_risk'),
    message:
      'required_human_review excluye auto_accepted_low_risk: lo que exige humano no se auto-acepta',
  },
];

// The rules run as one step, so that which fields are sound is decided from
// the field rules' problems alone. Run one by one, a rule reading a field
// that an earlier rule had just reported on would take that report for a bad
// field and skip itself, losing its own problem.
export const AiReportDraft = v.pipe(
  AiReportDraftFields,
  v.rawCheck(({ dataset, addIssue }) => {
    const draft: unknown = dataset.value;
    if (typeof draft !== 'object' || draft === null) return;
    const unsound = new Set<unknown>();
    for (const issue of dataset.issues ?? []) {
      // A problem of the whole value leaves nothing to judge.
      if (!issue.path?.length) return;
      unsound.add(issue.path[0]!.key);
    }
    const fields = draft as AiReportDraftFields;
    for (const rule of RULES) {
      if (rule.reads.some((key) => unsound.has(key)) || rule.holds(fields)) continue;
      const value: unknown = fields[rule.at];
      addIssue({
        message: rule.message,
        input: value,
        path: [{ type: 'object', origin: 'value', input: fields, key: rule.at, value }],
      });
    }
  }),
);
export type AiReportDraft = v.InferOutput<typeof AiReportDraft>;

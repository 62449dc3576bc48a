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

export const AiReportDraft = v.pipe(
  AiReportDraftFields,
  v.forward(
    v.partialCheck(
      [['evidence_refs']],
      (draft) => draft.evidence_refs.length > 0,
      'un reporte RH sin evidencia citada es inválido (evidence_refs >= 1)',
    ),
    ['evidence_refs'],
  ),
  v.forward(
    v.partialCheck(
      [['subject_kind'], ['required_human_review']],
      (draft) => !HUMAN_SUBJECTS.includes(draft.subject_kind) || draft.required_human_review,
      'la revisión humana NO es desactivable cuando el sujeto es persona o caso',
    ),
    ['required_human_review'],
  ),
  v.forward(
    v.partialCheck(
      [['confidence'], ['required_human_review']],
      (draft) => !WEAK_CONFIDENCE.includes(draft.confidence) || draft.required_human_review,
      'confianza low|none fuerza required_human_review===true',
    ),
    ['required_human_review'],
  ),
  v.forward(
    v.partialCheck(
      [['state'], ['ratification_id']],
      (draft) => draft.state !== 'ratified' || draft.ratification_id !== null,
      'un draft ratificado exige la referencia a su ratificación',
    ),
    ['ratification_id'],
  ),
  v.forward(
    v.partialCheck(
      [['required_human_review'], ['state']],
      (draft) => !(draft.required_human_review && draft.state === 'auto_accepted_low_risk'),
      'required_human_review excluye auto_accepted_low_risk: lo que exige humano no se auto-acepta',
    ),
    ['state'],
  ),
);
export type AiReportDraft = v.InferOutput<typeof AiReportDraft>;

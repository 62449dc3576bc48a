// HumanRatification: a person's decision on an AI report draft, with the
// approval request it answers when there is one.
import * as v from 'valibot';
import { AiReportDraftId, ApprovalRequestId, HumanRatificationId, PersonId, TenantId } from './ids';
import { DateTime, nullableField } from './primitives';

export const RatificationDecision = v.picklist(['ratified', 'rejected', 'needs_more_evidence']);
export type RatificationDecision = v.InferOutput<typeof RatificationDecision>;

export const HumanRatification = v.object({
  id: HumanRatificationId,
  tenant_id: TenantId,
  ai_report_draft_id: nullableField(AiReportDraftId),
  approval_request_id: nullableField(ApprovalRequestId),
  ratified_by_person_id: PersonId,
  decision: RatificationDecision,
  note: nullableField(v.string()),
  created_at: DateTime,
});
export type HumanRatification = v.InferOutput<typeof HumanRatification>;

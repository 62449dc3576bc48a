// DerivedAction: an operation that a turn gave rise to, and where it stands
// on its way through approval.
import * as v from 'valibot';
import { ApprovalStatus, RiskClass } from './enums';
import { DerivedActionId, DispatchTraceId, TenantId, TurnId } from './ids';
import { DateTime, Text1, UuidString, nullableField } from './primitives';

export const DerivedActionStatus = v.picklist(['proposed', 'gated', 'executed', 'rejected']);
export type DerivedActionStatus = v.InferOutput<typeof DerivedActionStatus>;

export const DerivedAction = v.object({
  id: DerivedActionId,
  tenant_id: TenantId,
  turn_id: TurnId,
  trace_id: nullableField(DispatchTraceId),
  action: Text1,
  risk_class: RiskClass,
  status: v.optional(DerivedActionStatus, 'proposed'),
  approval_request_id: nullableField(UuidString),
  approval_status: nullableField(ApprovalStatus),
  audit_ref: Text1,
  created_at: DateTime,
});
export type DerivedAction = v.InferOutput<typeof DerivedAction>;

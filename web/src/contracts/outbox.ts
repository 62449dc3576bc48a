// The offline outbox: OutboxEntry (a submission waiting on a device),
// IdempotencyReceipt (the server saw its key) and the natural idempotency
// key that ties them and the records they produce together.
import * as v from 'valibot';
import { IdempotencyReceiptStatus, OutboxKind, OutboxPriority, OutboxState } from './enums';
import { IdempotencyKey, IdempotencyReceiptId, TenantId } from './ids';
import {
  DateTime,
  JsonValue,
  NonNegativeInteger,
  Text1,
  UuidString,
  nullableField,
} from './primitives';
import { validate } from './validation';

export const OutboxEntry = v.object({
  local_outbox_id: Text1,
  idempotency_key: IdempotencyKey,
  tenant_id: TenantId,
  kind: OutboxKind,
  priority: v.optional(OutboxPriority, 'normal'),
  state: OutboxState,
  payload: v.optional(JsonValue),
  created_at: DateTime,
  attempts: v.optional(NonNegativeInteger, 0),
  last_error: nullableField(v.string()),
});
export type OutboxEntry = v.InferOutput<typeof OutboxEntry>;

export const IdempotencyReceipt = v.object({
  id: IdempotencyReceiptId,
  tenant_id: TenantId,
  idempotency_key: IdempotencyKey,
  kind: OutboxKind,
  result_ref: nullableField(UuidString),
  status: IdempotencyReceiptStatus,
  received_at: DateTime,
});
export type IdempotencyReceipt = v.InferOutput<typeof IdempotencyReceipt>;

export interface NaturalKeyParts {
  readonly tenant_id: TenantId;
  readonly kind: OutboxKind;
  readonly naturalKey: string;
}

/**
 * "tenant_id:kind:naturalKey", validated as an IdempotencyKey: a result
 * shorter than 8 or longer than 200 characters is a validation error, never
 * cut to fit.
 */
export function naturalIdempotencyKey(parts: NaturalKeyParts): IdempotencyKey {
  return validate(
    IdempotencyKey,
    `${parts.tenant_id}:${parts.kind}:${parts.naturalKey}`,
    'IdempotencyKey',
  );
}

// Thread: a conversation of one kind (welcome, principal or individual)
// over a scope. Its creator may be a person or an agent (a plain UUID).
import * as v from 'valibot';
import { AgentParticipantId, TenantId, ThreadId } from './ids';
import { DateTime, UuidString, listField, nullableField } from './primitives';
import { Scope } from './scope';

export const ThreadKind = v.picklist(['welcome', 'principal', 'individual']);
export type ThreadKind = v.InferOutput<typeof ThreadKind>;

export const Thread = v.object({
  id: ThreadId,
  tenant_id: TenantId,
  kind: ThreadKind,
  title: nullableField(v.string()),
  scope: Scope,
  participant_ids: listField(AgentParticipantId),
  created_by_actor_id: UuidString,
  created_at: DateTime,
});
export type Thread = v.InferOutput<typeof Thread>;

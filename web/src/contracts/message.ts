// Message: one contribution to a thread, by a person or an agent. The body
// may be empty (an attachment-only or placeholder message).
import * as v from 'valibot';
import { ActorKind, AgentName } from './enums';
import { MessageId, TenantId, ThreadId } from './ids';
import { DateTime, UuidString, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const Message = v.object({
  id: MessageId,
  tenant_id: TenantId,
  thread_id: ThreadId,
  author_actor_id: UuidString,
  author_kind: ActorKind,
  author_agent: nullableField(AgentName),
  body: v.string(),
  source_health: nullableField(SourceHealth),
  created_at: DateTime,
});
export type Message = v.InferOutput<typeof Message>;

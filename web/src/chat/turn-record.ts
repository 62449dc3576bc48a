// The body of POST /v1/turns: the sample day's desktop turn with a fresh
// identity, the operator's text and the given source health.
//
// `buildTurnRecord` validates what it builds against the `Turn` contract and
// fails with "contract_invalid" if the result breaks it, or with
// "random_source_unavailable" when the web view offers no cryptographic
// random source at all (no id could be minted).
import type { SourceHealthRecord } from '../backend';
import { check, randomUuid, Turn } from '../contracts';
import type { Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';

export const RANDOM_SOURCE_UNAVAILABLE = 'random_source_unavailable';

function freshIds(): Outcome<{ id: string; messageId: string }> {
  try {
    return success({ id: randomUuid(), messageId: randomUuid() });
  } catch (error) {
    return failure(RANDOM_SOURCE_UNAVAILABLE, String(error));
  }
}
import { loadSampleDay } from '../sample-day';

/**
 * The turn record for `text`: ids and message id are fresh version-4 UUIDs
 * (`randomUuid`, also outside a secure context), the content is the trimmed text,
 * the idempotency key is "<tenant>:desktop:<turn id>" and `created_at` is now.
 * Tenant, actor, thread, scope and the remaining members are the sample day's.
 */
export function buildTurnRecord(text: string, sourceHealth: SourceHealthRecord): Outcome<Turn> {
  const template = loadSampleDay().records.conversation.desktopTurn;
  const ids = freshIds();
  if (!ids.ok) return ids;
  const { id, messageId } = ids.value;
  return check(
    Turn,
    {
      id,
      tenant_id: template.tenant_id,
      actor_id: template.actor_id,
      actor_kind: template.actor_kind,
      thread_id: template.thread_id,
      message_id: messageId,
      scope: { ...template.scope },
      channel: template.channel,
      content: text.trim(),
      source_health: { ...sourceHealth },
      device: null,
      risk_class: template.risk_class,
      idempotency_key: `${template.tenant_id}:desktop:${id}`,
      created_at: new Date().toISOString(),
    },
    'Turn',
  );
}

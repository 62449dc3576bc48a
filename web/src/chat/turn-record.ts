// The body of POST /v1/turns: the sample day's desktop turn with a fresh
// identity, the operator's text and the given source health.
//
// `buildTurnRecord` validates what it builds against the `Turn` contract and
// throws that contract's ContractValidationError if the result breaks it; it
// also throws when the web view offers no cryptographic random source at all.
// The router catches both.
import type { SourceHealthRecord } from '../backend';
import { randomUuid, Turn, validate } from '../contracts';
import { loadSampleDay } from '../sample-day';

/**
 * The turn record for `text`: ids and message id are fresh version-4 UUIDs
 * (`randomUuid`, also outside a secure context), the content is the trimmed text,
 * the idempotency key is "<tenant>:desktop:<turn id>" and `created_at` is now.
 * Tenant, actor, thread, scope and the remaining members are the sample day's.
 */
export function buildTurnRecord(text: string, sourceHealth: SourceHealthRecord): Turn {
  const template = loadSampleDay().records.conversation.desktopTurn;
  const id = randomUuid();
  return validate(
    Turn,
    {
      id,
      tenant_id: template.tenant_id,
      actor_id: template.actor_id,
      actor_kind: template.actor_kind,
      thread_id: template.thread_id,
      message_id: randomUuid(),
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

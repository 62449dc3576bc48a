// Turn: one contribution submitted into the conversational spine (the
// `turn.submit` operation); the body of every chat turn the page sends.
// A mobile turn must carry the metadata of the device it came from.
import * as v from 'valibot';
import { DeviceMetadata } from './device-metadata';
import { ActorKind, RiskClass } from './enums';
import { MessageId, TenantId, ThreadId, TurnId } from './ids';
import { DateTime, UuidString, nullableField } from './primitives';
import { Scope } from './scope';
import { SourceHealth } from './source-health';

export const TurnChannel = v.picklist(['desktop', 'mobile', 'mcp']);
export type TurnChannel = v.InferOutput<typeof TurnChannel>;

export const Turn = v.pipe(
  v.object({
    id: TurnId,
    tenant_id: TenantId,
    actor_id: UuidString,
    actor_kind: ActorKind,
    thread_id: ThreadId,
    message_id: MessageId,
    scope: Scope,
    channel: TurnChannel,
    content: v.string(),
    source_health: SourceHealth,
    device: nullableField(DeviceMetadata),
    risk_class: RiskClass,
    idempotency_key: nullableField(v.string()),
    created_at: DateTime,
  }),
  v.forward(
    v.partialCheck(
      [['channel'], ['device']],
      (turn) => turn.channel !== 'mobile' || turn.device !== null,
      'A mobile turn must carry device metadata (channel=mobile requires device).',
    ),
    ['device'],
  ),
);
export type Turn = v.InferOutput<typeof Turn>;

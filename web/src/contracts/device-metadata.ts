// DeviceMetadata: what a device reports with each submission made on it.
import * as v from 'valibot';
import { DeviceSyncState } from './enums';
import { GeoLocation } from './geo-location';
import { IdempotencyKey, TenantId } from './ids';
import { DateTime, Text1, UuidString, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const DeviceMetadata = v.object({
  tenant_id: TenantId,
  actor_id: UuidString,
  device_id: Text1,
  client_generated_at: DateTime,
  idempotency_key: nullableField(IdempotencyKey),
  source_health: SourceHealth,
  sync_state: DeviceSyncState,
  local_outbox_id: nullableField(v.string()),
  reported_location: nullableField(GeoLocation),
});
export type DeviceMetadata = v.InferOutput<typeof DeviceMetadata>;

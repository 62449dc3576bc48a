// VoiceCapture: a spoken report and its transcription, which a human
// confirms before it is submitted.
import * as v from 'valibot';
import { Confidence, VoiceCaptureState } from './enums';
import { PersonId, TenantId, VoiceCaptureId, WorkItemId } from './ids';
import { DateTime, NonNegativeNumber, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const VoiceCapture = v.object({
  id: VoiceCaptureId,
  tenant_id: TenantId,
  work_item_id: nullableField(WorkItemId),
  submitted_by_person_id: PersonId,
  state: v.optional(VoiceCaptureState, 'idle'),
  transcript: nullableField(v.string()),
  confidence: nullableField(Confidence),
  provider_ref: nullableField(v.string()),
  duration_seconds: nullableField(NonNegativeNumber),
  source_health: SourceHealth,
  // The submission's key as given; not held to the 8-to-200 length here.
  idempotency_key: nullableField(v.string()),
  created_at: DateTime,
});
export type VoiceCapture = v.InferOutput<typeof VoiceCapture>;

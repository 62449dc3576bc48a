// EvidenceExtraction: the result of running a parser (such as "vision_ocr")
// over a piece of evidence: text, structured fields and a confidence.
import * as v from 'valibot';
import { Confidence } from './enums';
import { EvidenceExtractionId, EvidenceId, TenantId } from './ids';
import { plainObject } from './plain-object';
import { DateTime, JsonObject, Text1, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const EvidenceExtraction = v.object({
  id: EvidenceExtractionId,
  tenant_id: TenantId,
  evidence_id: EvidenceId,
  parser: Text1,
  extracted_text: nullableField(v.string()),
  fields: nullableField(plainObject(JsonObject)),
  confidence: Confidence,
  source_health: SourceHealth,
  created_at: DateTime,
});
export type EvidenceExtraction = v.InferOutput<typeof EvidenceExtraction>;

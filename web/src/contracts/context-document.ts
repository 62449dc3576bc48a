// ContextDocument: a document or data set the owner supplies as company
// context during activation. The record holds a storage reference and a
// content fingerprint, never the file itself.
import * as v from 'valibot';
import {
  ActivationSessionId,
  ContextDocumentId,
  PersonId,
  SourceConnectionId,
  TenantId,
} from './ids';
import { DateTime, Text1, nullableField } from './primitives';
import { SourceHealth } from './source-health';

export const ContextDocumentKind = v.picklist([
  'pdf',
  'excel',
  'image',
  'manual',
  'financial',
  'quality',
  'location',
  'hr',
  'operations',
  'other',
]);
export type ContextDocumentKind = v.InferOutput<typeof ContextDocumentKind>;

export const ContextDocumentStatus = v.picklist([
  'uploaded',
  'extracting',
  'extracted',
  'rejected',
  'skipped',
]);
export type ContextDocumentStatus = v.InferOutput<typeof ContextDocumentStatus>;

export const ContextDocument = v.strictObject({
  id: ContextDocumentId,
  tenant_id: TenantId,
  activation_session_id: nullableField(ActivationSessionId),
  kind: ContextDocumentKind,
  title: Text1,
  storage_ref: nullableField(Text1),
  content_fingerprint: nullableField(Text1),
  source_connection_id: nullableField(SourceConnectionId),
  status: v.optional(ContextDocumentStatus, 'uploaded'),
  extracted_summary: nullableField(v.string()),
  source_health: SourceHealth,
  created_by: nullableField(PersonId),
  created_at: DateTime,
});
export type ContextDocument = v.InferOutput<typeof ContextDocument>;

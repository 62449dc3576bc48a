// EvidenceAsset: the stored file of a piece of evidence: where it lies in
// the evidence store, its type, size and 256-bit digest (64 hex digits).
import * as v from 'valibot';
import { EvidenceAssetId, EvidenceId, TenantId } from './ids';
import { DateTime, NonNegativeInteger, Text1 } from './primitives';

// 64 lower-case hex digits; an upper-case digest is refused rather than
// folded, so that one file has exactly one spelling of its hash.
const FILE_HASH_PATTERN = /^[0-9a-f]{64}$/;

export const EvidenceAsset = v.object({
  id: EvidenceAssetId,
  tenant_id: TenantId,
  evidence_id: EvidenceId,
  /** Path in the evidence store ("tenants/<slug>/evidence/<local outbox id>.<ext>"). */
  storage_path: Text1,
  mime_type: Text1,
  byte_size: NonNegativeInteger,
  file_hash: v.pipe(
    v.string(),
    v.regex(FILE_HASH_PATTERN, 'expected 64 lower-case hexadecimal digits'),
  ),
  created_at: DateTime,
});
export type EvidenceAsset = v.InferOutput<typeof EvidenceAsset>;

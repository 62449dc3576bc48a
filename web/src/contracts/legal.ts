// LegalDocument: one version of the terms or the privacy notice; Consent: a
// person's answer to one of them, or to GPS tracking in the field or to the
// handling of HR data. A refusal is recorded as well as a grant.
import * as v from 'valibot';
import { SupportedLocale } from './locale';
import { ConsentId, LegalDocumentId, PersonId, TenantId } from './ids';
import { DateTime, Text1, UuidString } from './primitives';

export const LegalDocumentKind = v.picklist(['terms', 'privacy']);
export type LegalDocumentKind = v.InferOutput<typeof LegalDocumentKind>;

export const LegalDocumentStatus = v.picklist(['draft', 'published', 'superseded']);
export type LegalDocumentStatus = v.InferOutput<typeof LegalDocumentStatus>;

export const LegalDocument = v.strictObject({
  id: LegalDocumentId,
  // The key must be present; null marks a platform-wide document.
  tenant_id: v.nullable(TenantId),
  kind: LegalDocumentKind,
  version: Text1,
  locale: SupportedLocale,
  status: LegalDocumentStatus,
  effective_at: v.nullable(DateTime),
  created_at: DateTime,
});
export type LegalDocument = v.InferOutput<typeof LegalDocument>;

export const ConsentKind = v.picklist(['terms', 'privacy', 'field_gps', 'rh_data']);
export type ConsentKind = v.InferOutput<typeof ConsentKind>;

// Only these kinds stand without a document; every other kind answers a
// versioned legal document and must name its version.
const DOCUMENTLESS_CONSENTS: readonly ConsentKind[] = ['field_gps', 'rh_data'];

export const Consent = v.pipe(
  v.strictObject({
    id: ConsentId,
    tenant_id: TenantId,
    person_id: PersonId,
    kind: ConsentKind,
    doc_version: v.nullable(Text1),
    granted: v.boolean(),
    granted_at: DateTime,
    recorded_by_actor_id: UuidString,
  }),
  // Mirrors the check constraint of the platform's consents table.
  v.forward(
    v.partialCheck(
      [['kind'], ['doc_version']],
      (consent) => consent.doc_version !== null || DOCUMENTLESS_CONSENTS.includes(consent.kind),
      'doc_version es obligatorio para consents de documento (terms/privacy) — espejo del CHECK de tvp_consents',
    ),
    ['doc_version'],
  ),
);
export type Consent = v.InferOutput<typeof Consent>;

// The event catalogue: every operation that a client, an agent or a mobile
// device may ask of the platform, with its risk class, the lane (module) that
// owns it, whether the mobile client offers it, and a one-line summary.
//
// `EVENT_CATALOGUE` is a frozen constant in the platform's own order; names
// are unique and no operation is of class R4. `riskOfAction` never throws:
// a name that is not in the catalogue (exact match, letter case included)
// comes back as "n/a".
import * as v from 'valibot';
import type { RiskClass } from './enums';
import { Text1 } from './primitives';

export const CatalogueLane = v.picklist([
  'field',
  'workspace',
  'interaction',
  'bitacora',
  'evaluacion',
  'admin',
]);
export type CatalogueLane = v.InferOutput<typeof CatalogueLane>;

// R4 operations are refused by policy (risk_r4_forbidden), so no row may
// carry that class.
export const CatalogueRisk = v.picklist(['R0', 'R1', 'R2', 'R3']);
export type CatalogueRisk = v.InferOutput<typeof CatalogueRisk>;

// Dotted lower-case words ("shift.start", "ziv.review.list_for_actor").
const OPERATION_NAME = /^[a-z_]+(?:\.[a-z_]+)+$/;

export const EventCatalogueEntry = v.object({
  name: v.pipe(v.string(), v.regex(OPERATION_NAME, 'expected a dotted lower-case operation name')),
  risk: CatalogueRisk,
  lane: CatalogueLane,
  mobile: v.boolean(),
  summary: Text1,
});
export type EventCatalogueEntry = Readonly<v.InferOutput<typeof EventCatalogueEntry>>;

type Row = readonly [
  name: string,
  risk: CatalogueRisk,
  lane: CatalogueLane,
  mobile: boolean,
  summary: string,
];

// prettier-ignore
const ROWS: readonly Row[] = [
  ['shift.start', 'R2', 'field', true, 'Open a shift / check-in.'],
  ['shift.end', 'R2', 'field', true, 'Close a shift / check-out.'],
  ['work_item.list_my_day', 'R0', 'field', true, "Read the actor's assigned work for today."],
  ['evidence.prepare_upload', 'R1', 'field', true, 'Reserve an upload target for evidence (dry-run).'],
  ['evidence.submit', 'R2', 'field', true, 'Submit captured evidence with an idempotency key.'],
  ['voice.submit', 'R2', 'field', true, 'Submit a human-confirmed voice transcription.'],
  ['outbox.ack', 'R1', 'field', true, 'Acknowledge server resolution of an outbox entry.'],
  ['ziv.review.list_for_actor', 'R0', 'field', true, 'Read Ziv reviews addressed to the actor.'],
  ['approval.resolve', 'R3', 'field', true, 'Approve / reject / request changes on an approval request.'],
  ['work_item.reassign', 'R2', 'field', false, 'Reassign a work item (NOT route optimization). Phase 0.1.'],
  ['support.request', 'R1', 'field', false, 'Request support / open an R1-R2 approval. Phase 0.1.'],
  ['field.event.submit', 'R2', 'field', false, 'Submit a canonical field event; server-side geofence/window validation persists accepted|flagged. Ola 5.'],
  ['field.event.apply_approved', 'R2', 'field', false, 'Consummate a manager-gated field event whose ApprovalRequest was APPROVED by a human role: appends the FieldEvent carrying approval_request_id. Idempotent per approval. Ola 5.'],
  ['field.feed.list', 'R0', 'field', false, 'Read the append-only field event feed by tenant/family/time range. Ola 5.'],
  ['field.family.upsert', 'R2', 'field', false, 'Create or update a tenant field family configuration. Ola 5.'],
  ['field.point.upsert', 'R2', 'field', false, 'Create or update a registration point (geofence, windows, manager gate). Ola 5.'],
  ['goal.create', 'R2', 'workspace', false, 'Create a goal/KPI with derived activities.'],
  ['goal.update', 'R2', 'workspace', false, 'Update a goal/KPI.'],
  ['plan.generate', 'R1', 'workspace', false, 'Generate a suggested plan (AI proposal / dry-run).'],
  ['plan.approve', 'R2', 'workspace', false, 'Approve a suggested plan.'],
  ['work_item.create', 'R2', 'workspace', false, 'Create a work item.'],
  ['work_item.update', 'R2', 'workspace', false, 'Update a work item.'],
  ['evidence.extract', 'R1', 'workspace', false, 'Run extraction on submitted evidence (proposal).'],
  ['evidence.check_sufficiency', 'R1', 'workspace', false, 'Run a sufficiency check (proposal).'],
  ['ziv.review', 'R1', 'workspace', false, 'Run a Ziv review (proposal/draft).'],
  ['dezuva.project', 'R1', 'workspace', false, 'Produce Dezuva projections (base/risk/opportunity).'],
  ['gestor.propose', 'R1', 'workspace', false, 'Rezera proposes a system action (dry-run).'],
  ['connector.health', 'R0', 'workspace', false, 'Read source/connector health.'],
  ['turn.submit', 'R1', 'interaction', true, 'Submit a turn into the conversational spine (Welcome/Principal/Individual).'],
  ['rh.case.open', 'R3', 'bitacora', false, 'Abre un caso RH anclado a un dossier snapshot con evidencia resoluble obligatoria. Ola 6.'],
  ['rh.case.resolve', 'R3', 'bitacora', false, 'Propone resolver/desestimar un caso RH; SIEMPRE pending_approval — jamás resuelve directo (cero sanción automática). Ola 6.'],
  ['rh.case.apply_approved', 'R3', 'bitacora', false, 'Consuma la resolución de un caso RH cuya ApprovalRequest fue APPROVED por humano; idempotente por approval. Ola 6.'],
  ['bitacora.anomalies.list', 'R0', 'bitacora', false, 'Lee el feed de casos RH por estado/severidad/persona (Rail B). Ola 6.'],
  ['bitacora.dossier.get', 'R0', 'bitacora', false, 'Deriva el dossier RH fresco por demanda desde fuentes reales; no persiste. Ola 6.'],
  ['bitacora.report.draft', 'R1', 'bitacora', false, 'Crea un borrador de reporte IA con evidencia citada obligatoria (manual o generado por port). Ola 6.'],
  ['bitacora.report.detail', 'R0', 'bitacora', false, 'Lee un reporte con sus ratificaciones y fuentes resueltas o declaradas unresolved. Ola 6.'],
  ['bitacora.report.ratify', 'R3', 'bitacora', false, 'Propone ratificar/rechazar un reporte IA; SIEMPRE pending_approval (firma humana). Ola 6.'],
  ['bitacora.report.apply_ratification', 'R3', 'bitacora', false, 'Consuma la ratificación humana aprobada de un reporte IA; idempotente por approval. Ola 6.'],
  ['evaluacion.snapshot.generate', 'R1', 'evaluacion', false, 'Genera un snapshot de evaluación derivado de eventos reales (persona) o aportado por humano (coaching/equipo). Ola 6.'],
  ['evaluacion.snapshot.list', 'R0', 'evaluacion', false, 'Lee snapshots de evaluación por persona/equipo/dimensión. Ola 6.'],
  ['admin.console.read', 'R0', 'admin', false, 'Read the tenant admin console snapshot (organisation, roles and memberships).'],
  ['admin.health.read', 'R0', 'admin', false, 'Read the tenant health report (sources/outbox/llm slots; unknown = honest).'],
  ['admin.audit.read', 'R0', 'admin', false, 'Query the tenant audit trail by time range (append-only ledger, read-only).'],
];

export const EVENT_CATALOGUE: readonly EventCatalogueEntry[] = Object.freeze(
  ROWS.map(([name, risk, lane, mobile, summary]) =>
    Object.freeze({ name, risk, lane, mobile, summary }),
  ),
);

// Names are unique, so the map holds exactly the catalogue's rows.
const RISK_BY_NAME: ReadonlyMap<string, CatalogueRisk> = new Map(
  EVENT_CATALOGUE.map((entry) => [entry.name, entry.risk]),
);

/** The risk class of the operation named exactly `name`, or "n/a" when the catalogue has none. */
export function riskOfAction(name: string): RiskClass | 'n/a' {
  return RISK_BY_NAME.get(name) ?? 'n/a';
}

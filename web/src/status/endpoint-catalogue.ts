// The backend endpoints each module would call, with whether the backend
// already offers them. Risks come from the event catalogue when this module
// loads ("n/a" for actions it does not list). Only the chat and activation
// endpoints are actually called; the rest feed the modules' endpoint counts.
import type { RiskClass } from '../contracts';
import { riskOfAction } from '../contracts';
import type { BackendMethod } from '../backend';
import type { AdapterSurface } from './adapter-status';

export type EndpointAvailability = 'backend_fixture' | 'pending_backend';

export interface EndpointSpec {
  readonly method: BackendMethod;
  readonly path: string;
  readonly action: string;
  readonly availability: EndpointAvailability;
  readonly purpose: string;
  readonly risk: RiskClass | 'n/a';
}

type Row = readonly [
  method: BackendMethod,
  path: string,
  action: string,
  availability: EndpointAvailability,
  purpose: string,
];

// prettier-ignore
const ROWS: Readonly<Record<AdapterSurface, readonly Row[]>> = {
  activation: [
    ['GET', '/v1/activation/session', 'activation.session.read', 'backend_fixture', 'Leer Welcome/activación del tenant.'],
    ['POST', '/v1/activation/session', 'activation.session.start', 'backend_fixture', 'Iniciar o continuar activación guiada.'],
  ],
  chat: [
    ['POST', '/v1/turns', 'turn.submit', 'backend_fixture', 'Enviar turno a la espina conversacional.'],
  ],
  workspace: [
    ['GET', '/v1/connectors/health', 'connector.health', 'backend_fixture', 'Leer salud de fuentes.'],
    ['POST', '/v1/goals', 'goal.create', 'backend_fixture', 'Crear meta/KPI.'],
    ['POST', '/v1/plans:generate', 'plan.generate', 'backend_fixture', 'Generar plan propuesto.'],
    ['POST', '/v1/work-items', 'work_item.create', 'backend_fixture', 'Crear actividad.'],
    ['PATCH', '/v1/work-items', 'work_item.update', 'backend_fixture', 'Actualizar actividad.'],
    ['GET', '/v1/workspace/cards', 'workspace.cards.list', 'pending_backend', 'Leer cards del Workspace para desktop.'],
  ],
  field: [
    ['GET', '/v1/work-items/my-day', 'work_item.list_my_day', 'backend_fixture', 'Leer trabajo del día por actor.'],
    ['POST', '/v1/shifts:start', 'shift.start', 'backend_fixture', 'Check-in de Field Core.'],
    ['POST', '/v1/shifts:end', 'shift.end', 'backend_fixture', 'Check-out de Field Core.'],
    ['POST', '/v1/evidence:submit', 'evidence.submit', 'backend_fixture', 'Enviar evidencia capturada.'],
    ['GET', '/v1/field/events', 'field.events.list', 'pending_backend', 'Leer eventos recientes de campo.'],
  ],
  scenarios: [
    ['POST', '/v1/plans:generate', 'plan.generate', 'backend_fixture', 'Crear escenario/plan propuesto.'],
    ['POST', '/v1/dezuva:project', 'dezuva.project', 'backend_fixture', 'Proyección Dezuva determinista.'],
  ],
  log: [
    ['GET', '/v1/bitacora/events', 'bitacora.events.list', 'pending_backend', 'Leer bitácora/audit trail.'],
    ['GET', '/v1/bitacora/reports', 'bitacora.reports.list', 'pending_backend', 'Listar reportes generados.'],
  ],
  manager: [
    ['POST', '/v1/gestor:propose', 'gestor.propose', 'backend_fixture', 'Proponer acción de sistema en dry-run.'],
    ['GET', '/v1/agent-access-grants', 'agent_access_grants.list', 'pending_backend', 'Listar grants/secret slots.'],
    ['PATCH', '/v1/agent-access-grants', 'agent_access_grants.update', 'pending_backend', 'Actualizar grant bajo Human Gate.'],
  ],
  evaluation: [
    ['GET', '/v1/evaluations/snapshots', 'evaluation.snapshots.list', 'pending_backend', 'Leer snapshots de evaluación.'],
    ['POST', '/v1/evidence:check-sufficiency', 'evidence.check_sufficiency', 'backend_fixture', 'Verificar suficiencia de evidencia.'],
    ['POST', '/v1/ziv:review', 'ziv.review', 'backend_fixture', 'Generar lectura Ziv.'],
  ],
};

function specsOf(rows: readonly Row[]): readonly EndpointSpec[] {
  return Object.freeze(
    rows.map(([method, path, action, availability, purpose]) =>
      Object.freeze({ method, path, action, availability, purpose, risk: riskOfAction(action) }),
    ),
  );
}

/** The catalogue by module, rows in order. */
export const ENDPOINT_CATALOGUE: Readonly<Record<AdapterSurface, readonly EndpointSpec[]>> =
  Object.freeze({
    activation: specsOf(ROWS.activation),
    chat: specsOf(ROWS.chat),
    workspace: specsOf(ROWS.workspace),
    field: specsOf(ROWS.field),
    scenarios: specsOf(ROWS.scenarios),
    log: specsOf(ROWS.log),
    manager: specsOf(ROWS.manager),
    evaluation: specsOf(ROWS.evaluation),
  });

/** The endpoints of one module. */
export function endpointsOf(surface: AdapterSurface): readonly EndpointSpec[] {
  return ENDPOINT_CATALOGUE[surface];
}

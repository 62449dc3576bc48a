// The status each module starts with, built once and frozen, and the status a
// module shows while one of its requests is outstanding. None of the fixed
// statuses allows live use.
import type { AdapterStatus, AdapterStatusInput, AdapterSurface } from './adapter-status';
import { buildAdapterStatus, withReadState } from './adapter-status';
import { ENDPOINT_CATALOGUE } from './endpoint-catalogue';
import { FIXED_HEALTH } from './fixed-health';

type FixedInput = Omit<AdapterStatusInput, 'surface' | 'endpointCount'>;

// prettier-ignore
const FIXED: Readonly<Record<AdapterSurface, FixedInput>> = {
  activation: { label: 'Welcome · fuente', detail: 'Welcome Activation · fixture/snapshot hasta Auth real.', backendState: 'connectable_endpoint', mode: 'fixture', readState: 'pending', sourceHealth: FIXED_HEALTH.pending, emptyLabel: 'Sin sesión de activación.', errorLabel: 'Activation endpoint pendiente o sin respuesta.' },
  chat: { label: 'Chat · fuente', detail: 'fixture', backendState: 'connectable_endpoint', mode: 'fixture', readState: 'ready', sourceHealth: FIXED_HEALTH.snapshot, emptyLabel: 'Sin turnos en este chat.', errorLabel: 'No se pudo leer /v1/turns; respuesta fixture visible.' },
  workspace: { label: 'Workspace · fuente', detail: 'Cards desktop pendientes.', backendState: 'pending_endpoint', mode: 'fixture', readState: 'ready', sourceHealth: FIXED_HEALTH.snapshot, emptyLabel: 'Sin work-cards para este filtro.', errorLabel: 'Workspace endpoint pendiente o sin respuesta.' },
  field: { label: 'Field Core · fuente', detail: 'Mobile-9 fixture; eventos pendientes.', backendState: 'connectable_endpoint', mode: 'fixture', readState: 'ready', sourceHealth: FIXED_HEALTH.manual, emptyLabel: 'Sin eventos de campo para esta family.', errorLabel: 'Field Core endpoint pendiente o sin respuesta.' },
  scenarios: { label: 'Escenarios · fuente', detail: 'Plan/Dezuva fixture; tablero snapshot.', backendState: 'connectable_endpoint', mode: 'snapshot', readState: 'ready', sourceHealth: FIXED_HEALTH.snapshot, emptyLabel: 'Sin escenarios para esta lente.', errorLabel: 'Escenarios endpoint pendiente o sin respuesta.' },
  log: { label: 'Bitácora · fuente', detail: 'Ledger/reportes pendientes.', backendState: 'pending_endpoint', mode: 'fixture', readState: 'ready', sourceHealth: FIXED_HEALTH.manual, emptyLabel: 'Sin eventos en la ventana seleccionada.', errorLabel: 'Bitácora endpoint pendiente o sin respuesta.' },
  manager: { label: 'Rezera · fuente', detail: 'Grants/secret slots pendientes.', backendState: 'pending_endpoint', mode: 'fixture', readState: 'pending', sourceHealth: FIXED_HEALTH.disconnected, emptyLabel: 'Sin grants activos.', errorLabel: 'Rezera endpoint pendiente o sin respuesta.' },
  evaluation: { label: 'Evaluación · fuente', detail: 'Snapshots de evaluación pendientes.', backendState: 'pending_endpoint', mode: 'snapshot', readState: 'ready', sourceHealth: FIXED_HEALTH.snapshot, emptyLabel: 'Sin snapshots de evaluación.', errorLabel: 'Evaluación endpoint pendiente o sin respuesta.' },
};

function complete(surface: AdapterSurface): AdapterStatus {
  return Object.freeze(
    buildAdapterStatus({
      ...FIXED[surface],
      surface,
      endpointCount: ENDPOINT_CATALOGUE[surface].length,
    }),
  );
}

/** The completed fixed status of every module, by surface. */
export const FIXED_ADAPTER_STATUSES: Readonly<Record<AdapterSurface, AdapterStatus>> =
  Object.freeze({
    activation: complete('activation'),
    chat: complete('chat'),
    workspace: complete('workspace'),
    field: complete('field'),
    scenarios: complete('scenarios'),
    log: complete('log'),
    manager: complete('manager'),
    evaluation: complete('evaluation'),
  });

/** The fixed status of one module. */
export function fixedAdapterStatus(surface: AdapterSurface): AdapterStatus {
  return FIXED_ADAPTER_STATUSES[surface];
}

/** The module's status while a request is outstanding. */
export function pendingAdapterStatus(surface: AdapterSurface): AdapterStatus {
  return withReadState(FIXED_ADAPTER_STATUSES[surface], 'pending', {
    detail: 'Endpoint pendiente; fixture/snapshot.',
    sourceHealth: FIXED_HEALTH.pending,
  });
}

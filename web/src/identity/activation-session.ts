// Reading and starting the tenant's activation session on the backend.
//
// Neither call fails: every outcome is an `ActivationResult`. Without an
// answer the view is the built-in fallback and the status says why
// (`detail` = the request client's error; backend state "not_connected" when
// nothing answered, "connectable_endpoint" when the backend answered with an
// error). Without a configured backend this costs no network traffic.
import type { ActivationSessionRequest, BackendConfig, BackendResult } from '../backend';
import { ACTIVATION_SESSION_PATH, backendRequest } from '../backend';
import type { AdapterStatus } from '../status';
import { fixedAdapterStatus, withReadState } from '../status';
import type { ActivationView } from './activation-view';
import { activationFallback } from './activation-view';

export interface ActivationResult {
  readonly data: ActivationView;
  readonly status: AdapterStatus;
}

export interface StartActivationInput {
  readonly currentStage?: string;
  readonly desiredOutcome?: string;
  readonly status?: string;
  readonly companyContextSummary?: string;
}

export const START_DEFAULTS = Object.freeze({
  currentStage: 'company_profile',
  desiredOutcome:
    'Configurar Tavimek desde Welcome para operar Workspace, Field Core y memoria persistente.',
  status: 'in_progress',
  companyContextSummary:
    'El owner configura empresa, roles, permisos, llaves por referencia, contexto y puntos operativos.',
});

// Only an object can be a view; null, an absent payload or anything else
// shows the fallback (the status still tells that the call worked).
function viewOf(data: unknown): ActivationView {
  return typeof data === 'object' && data !== null && !Array.isArray(data)
    ? (data as ActivationView)
    : activationFallback;
}

/** The screen's view and status for a request client result. */
export function activationResultOf(result: BackendResult): ActivationResult {
  const fixed = fixedAdapterStatus('activation');
  if (result.ok) {
    return {
      data: viewOf(result.data),
      status: withReadState(fixed, result.readState, {
        backendState: 'connectable_endpoint',
        detail: result.mode,
        mode: result.mode,
        sourceHealth: result.sourceHealth,
      }),
    };
  }
  return {
    data: activationFallback,
    status: withReadState(fixed, result.readState, {
      backendState: result.status === undefined ? 'not_connected' : 'connectable_endpoint',
      detail: result.code,
      mode: result.mode,
      sourceHealth: result.sourceHealth,
    }),
  };
}

/** GET /v1/activation/session. */
export async function loadActivationSession(config?: BackendConfig): Promise<ActivationResult> {
  return activationResultOf(
    await backendRequest(ACTIVATION_SESSION_PATH, { method: 'GET' }, config),
  );
}

/** POST /v1/activation/session with the four members, each from `input` or defaulted. */
export async function startActivationSession(
  input: StartActivationInput = {},
  config?: BackendConfig,
): Promise<ActivationResult> {
  const body: ActivationSessionRequest = {
    current_stage: input.currentStage ?? START_DEFAULTS.currentStage,
    desired_outcome: input.desiredOutcome ?? START_DEFAULTS.desiredOutcome,
    status: input.status ?? START_DEFAULTS.status,
    company_context_summary: input.companyContextSummary ?? START_DEFAULTS.companyContextSummary,
  };
  return activationResultOf(
    await backendRequest(ACTIVATION_SESSION_PATH, { method: 'POST', body }, config),
  );
}

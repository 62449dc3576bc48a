// The activation view: what the backend answers on /v1/activation/session
// and what the Welcome screen shows, plus the built-in view shown whenever
// the backend gives none.
//
// The answer is not validated against the activation contracts: the screen
// reads only the members below, and reads each one defensively (any member
// may be missing or of another type), so a view of the wrong shape shows
// defaults instead of failing.
import { FIXED_HEALTH } from '../status';

export interface ActivationMemorySourceView {
  readonly kind?: unknown;
  readonly label?: unknown;
  readonly reference?: unknown;
  readonly source_health_state?: unknown;
}

export interface ActivationSessionView {
  readonly id?: unknown;
  readonly status?: unknown;
  readonly current_stage?: unknown;
  readonly desired_outcome?: unknown;
  readonly company_context_summary?: unknown;
  readonly memory_sources?: unknown;
  readonly source_health?: unknown;
}

export interface ActivationStepView {
  readonly id?: unknown;
  readonly stage?: unknown;
  readonly status?: unknown;
  readonly source_kind?: unknown;
  readonly prompt?: unknown;
  readonly generated_suggestion?: unknown;
  readonly human_confirmed?: unknown;
}

export interface ContextDocumentView {
  readonly id?: unknown;
  readonly kind?: unknown;
  readonly title?: unknown;
  readonly status?: unknown;
  readonly extracted_summary?: unknown;
}

export interface ActivationRecommendationView {
  readonly id?: unknown;
  readonly stage?: unknown;
  readonly recommendation_kind?: unknown;
  readonly title?: unknown;
  readonly rationale?: unknown;
  readonly status?: unknown;
  readonly human_gate_required?: unknown;
  readonly proposed_payload?: unknown;
}

export interface ActivationView {
  readonly endpoint_status?: unknown;
  readonly blocker?: unknown;
  readonly auth_status?: unknown;
  readonly memory_status?: unknown;
  readonly session?: unknown;
  readonly steps?: unknown;
  readonly artifacts?: unknown;
  readonly recommendations?: unknown;
}

function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null) {
    for (const member of Object.values(value)) deepFreeze(member);
    Object.freeze(value);
  }
  return value;
}

/** The built-in view: activation pending, no backend, owner step in progress. */
export const activationFallback = deepFreeze({
  endpoint_status: 'pending',
  blocker: 'backend_url_not_configured',
  auth_status: 'pending_supabase_auth',
  memory_status: 'pending_refs',
  session: {
    id: 'activation-fixture',
    status: 'in_progress',
    current_stage: 'company_profile',
    desired_outcome: 'Preparar Tavimek para kickoff operativo sin plantilla fija.',
    company_context_summary:
      'Welcome activo: el owner debe alimentar empresa, puestos, permisos, fuentes y Field Core.',
    memory_sources: [
      {
        kind: 'supabase',
        label: 'activation-store',
        reference: 'tvp_activation_sessions',
        source_health_state: 'pending',
      },
      {
        kind: 'letta',
        label: 'tenant-memory',
        reference: 'pending_memory_ref',
        source_health_state: 'pending',
      },
    ],
    source_health: { ...FIXED_HEALTH.pending },
  },
  steps: [
    {
      id: 'activation-step-owner',
      stage: 'owner_account',
      status: 'in_progress',
      source_kind: 'welcome_chat',
      prompt: 'Configura el owner y la cuenta de la empresa para abrir el tenant.',
      generated_suggestion:
        'Resolver autenticacion real del owner antes de invitar al personal de la empresa.',
      human_confirmed: false,
    },
    {
      id: 'activation-step-context',
      stage: 'context_upload',
      status: 'not_started',
      source_kind: 'document_upload',
      prompt: 'Carga documentos y puntos operativos cuando existan.',
      generated_suggestion:
        'Usar referencias/fingerprints; nunca secretos ni archivos crudos en contrato.',
      human_confirmed: false,
    },
  ],
  artifacts: [
    {
      id: 'context-artifact-pending',
      kind: 'operations',
      title: 'Contexto pendiente',
      status: 'skipped',
      extracted_summary:
        'Ajustes debe permitir completar documentos, coordenadas y manuales despues.',
    },
  ],
  recommendations: [
    {
      id: 'activation-recommendation-permissions',
      stage: 'org_roles_permissions',
      recommendation_kind: 'permission_profile',
      title: 'Crear perfiles de permiso propios del tenant',
      rationale: 'Tavimek abre espacios configurables; no impone organigrama predeterminado.',
      status: 'draft',
      human_gate_required: true,
      proposed_payload: {
        mode: 'draft_from_owner_context',
        applies_to: ['positions', 'views', 'field_core', 'workspace'],
      },
    },
  ],
}) satisfies ActivationView;

// What the Rezera shows: the sample agent access grant as the display model
// gives it, the agent's permissions, the Decision Core state and the secret
// slots. `rezeraModel` never throws.
import type { DisplayModel, SampleDay } from '../../sample-day';
import { fingerprintOf, loadSampleDay } from '../../sample-day';

export interface GrantView {
  readonly accessType: string;
  readonly scopes: string;
  readonly keyRef: string;
  readonly mcpUrl: string;
  readonly restBase: string;
  readonly secretPolicy: string;
}

export function grantView(manager: DisplayModel['manager']): GrantView {
  return {
    accessType: manager.accessType,
    scopes: manager.scopes,
    keyRef: `AgentAccessGrant · ${fingerprintOf(manager.key) ?? manager.key}`,
    mcpUrl: manager.mcpUrl,
    restBase: manager.restBase,
    secretPolicy: 'secret_slot_ref visible; secreto nunca visible',
  };
}

export function rezeraModel(day: SampleDay = loadSampleDay()): GrantView {
  return grantView(day.displayModel.manager);
}

/** A sample key fingerprint, shortened in the middle. */
export const SAMPLE_FINGERPRINT = 'SHA256:7f3a9c...e41b';

export const PERMISSIONS = [
  'read:workspace',
  'read:field_core',
  'read:bitacora',
  'read:metas',
  'generate:report',
  'generate:dashboard',
  'export:presentation',
];

export const DECISION_CORE = {
  auditState: 'PATCH A-D PASS',
  backendPatch: 'switch default HOLD',
  dispatchState: 'Dazivezire post-patch pre-LIVE',
  ownerSignature: 'NOT SIGNED',
  tenantState: 'NO LIVE tenant',
  participants: ['Tavimek', 'Ziv', 'Dezuva', 'Rezera'],
  dimensions: ['Empresa', 'Area', 'Equipo', 'Persona'],
  gates: ['Human Gate', 'Capability Layer', 'source_health', 'audit_ref'],
  summary:
    'Decision Core queda trazable para control, pero no se presenta como consola IA paralela ni como tenant conectado.',
} as const;

// prettier-ignore
export const SECRET_SLOTS: readonly (readonly [title: string, helper: string])[] = [
  ['ElevenLabs API Key (BYO)', 'Voz, narración y agentes de audio.'],
  ['Supabase JWT Secret', 'Validación de tokens y llamadas seguras.'],
  ['LLM API Key (OpenAI, Anthropic, Gemini, Mistral, Groq, OpenRouter, local, etc.)', 'Proveedor LLM gobernado por tenant.'],
  ['ERP / API privada', 'Fuente operacional conectable bajo aprobación.'],
];

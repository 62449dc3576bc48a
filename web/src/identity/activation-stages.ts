// The nine activation stages and the small rules that turn an activation
// view into the Welcome screen's stage rail and status texts. Pure; they
// accept a view of any shape and never throw.
import { ActivationStage } from '../contracts';
import type { ActivationView } from './activation-view';
import { isRecord } from './auth-http';

export type ActivationStageKey = ActivationStage;

const LABELS: Readonly<Record<ActivationStageKey, string>> = {
  owner_account: 'Owner',
  company_profile: 'Empresa',
  billing_plan: 'Billing',
  llm_keys: 'LLM',
  context_upload: 'Contexto',
  org_roles_permissions: 'Roles',
  field_core_setup: 'Field Core',
  goals: 'Metas',
  kickoff: 'Kickoff',
};

export interface ActivationStageEntry {
  readonly stage: ActivationStageKey;
  readonly label: string;
}

/** The stages in the order of the activation contract, with their labels. */
export const ACTIVATION_STAGES: readonly ActivationStageEntry[] = Object.freeze(
  ActivationStage.options.map((stage) => Object.freeze({ stage, label: LABELS[stage] })),
);

/** Where the rail starts when the view names no known stage: "Empresa". */
export const DEFAULT_STAGE_INDEX = 1;

export const SUMMARY_FALLBACK =
  'Tavimek espera contexto del owner para proponer estructura operativa.';

/** The position (from 0) of the session's current stage; 1 without a known one. */
export function activationStageIndex(view: ActivationView): number {
  const session = isRecord(view) ? view.session : undefined;
  const stage = isRecord(session) ? session.current_stage : undefined;
  const index = ACTIVATION_STAGES.findIndex((entry) => entry.stage === stage);
  return index === -1 ? DEFAULT_STAGE_INDEX : index;
}

export type StageRailClass = 'done' | 'active' | undefined;

export function stageRailClass(index: number, current: number): StageRailClass {
  if (index < current) return 'done';
  return index === current ? 'active' : undefined;
}

export function stageStepWord(index: number, current: number): string {
  if (index < current) return 'listo';
  return index === current ? 'actual' : 'pendiente';
}

/** The first step's suggestion, else the fixed sentence. */
export function activationSummaryFallback(view: ActivationView): string {
  const steps = isRecord(view) ? view.steps : undefined;
  const first: unknown = Array.isArray(steps) ? steps[0] : undefined;
  const suggestion = isRecord(first) ? first.generated_suggestion : undefined;
  return typeof suggestion === 'string' && suggestion.trim() ? suggestion : SUMMARY_FALLBACK;
}

export function authStatusLabel(authStatus: unknown): 'Auth real' | 'Auth pendiente' {
  return authStatus === 'membership_resolved' ? 'Auth real' : 'Auth pendiente';
}

// Where the backend is and on whose behalf a request is made.
//
// `resolveBackendConfig` never throws. Each value comes from the build-time
// setting (a non-blank text, trimmed), else from session storage (trimmed, not
// blank; an unreadable store counts as empty), else, for tenant and actor,
// from the chosen pilot tenant. The shipped build sets no build-time value.
import type { SourceHealthState } from '../contracts';
import { currentPilotSelection, readSessionValue, SESSION_KEYS } from '../storage';
import type { SessionKey } from '../storage';
import type { BackendMode, SourceHealthRecord } from './source-health';
import { isBackendMode, isSourceHealthState, makeSourceHealth } from './source-health';

export interface BackendConfig {
  readonly actorId: string | null;
  readonly authToken: string | null;
  /** Base address without trailing "/"; null when no backend is configured. */
  readonly baseUrl: string | null;
  readonly requestedMode: BackendMode;
  /** The request's own source health, reported when the answer carries none. */
  readonly requestSourceHealth: SourceHealthRecord;
  readonly tenantId: string | null;
  readonly timeoutMs: number;
}

export const DEFAULT_TIMEOUT_MS = 8000;

// Timers hold a signed 32-bit delay; a longer one fires at once in browsers,
// which would turn a generous time-out into an immediate abort.
export const MAX_TIMEOUT_MS = 2_147_483_647;

// Static property reads, so the bundler inlines only these settings.
const BUILD_SETTINGS = {
  backendUrl: () => import.meta.env.VITE_TAVIMEK_BACKEND_URL,
  authToken: () => import.meta.env.VITE_TAVIMEK_AUTH_TOKEN,
  tenantId: () => import.meta.env.VITE_TAVIMEK_TENANT_ID,
  actorId: () => import.meta.env.VITE_TAVIMEK_ACTOR_ID,
  mode: () => import.meta.env.VITE_TAVIMEK_BACKEND_MODE,
  sourceHealth: () => import.meta.env.VITE_TAVIMEK_SOURCE_HEALTH,
  timeoutMs: () => import.meta.env.VITE_TAVIMEK_BACKEND_TIMEOUT_MS,
} as const;

/** A build-time setting's value, trimmed; null when it is unset or blank. */
export function buildTimeText(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const trimmed = value.trim();
  return trimmed ? trimmed : null;
}

function buildSetting(name: keyof typeof BUILD_SETTINGS): string | null {
  return buildTimeText(BUILD_SETTINGS[name]());
}

function settingOrSession(name: keyof typeof BUILD_SETTINGS, key: SessionKey): string | null {
  return buildSetting(name) ?? readSessionValue(key);
}

/** The address without trailing "/"; null when nothing is left. */
export function normaliseBaseUrl(value: string | null | undefined): string | null {
  if (typeof value !== 'string') return null;
  const stripped = value.trim().replace(/\/+$/, '');
  return stripped ? stripped : null;
}

/** The setting as a number when finite and above 0 (capped at the timer limit), else 8000. */
export function normaliseTimeout(value: unknown): number {
  const number =
    typeof value === 'number' ? value : typeof value === 'string' ? Number(value) : NaN;
  if (!Number.isFinite(number) || number <= 0) return DEFAULT_TIMEOUT_MS;
  return Math.min(number, MAX_TIMEOUT_MS);
}

/** The configuration of a request made now. */
export function resolveBackendConfig(): BackendConfig {
  const mode = buildSetting('mode');
  const requestedMode: BackendMode = isBackendMode(mode) ? mode : 'fixture';
  const healthSetting = buildSetting('sourceHealth');
  const healthState: SourceHealthState = isSourceHealthState(healthSetting)
    ? healthSetting
    : requestedMode === 'live'
      ? 'pending'
      : 'snapshot';
  // A slash-only address counts as absent at its own level, so a session
  // value behind it still applies.
  const baseUrl =
    normaliseBaseUrl(buildSetting('backendUrl')) ??
    normaliseBaseUrl(readSessionValue(SESSION_KEYS.backendUrl));
  const tenantId = settingOrSession('tenantId', SESSION_KEYS.tenantId);
  const actorId = settingOrSession('actorId', SESSION_KEYS.actorId);
  const pilot = tenantId === null || actorId === null ? currentPilotSelection() : null;
  return {
    actorId: actorId ?? pilot?.actorId ?? null,
    authToken: settingOrSession('authToken', SESSION_KEYS.authToken),
    baseUrl,
    requestedMode,
    requestSourceHealth: makeSourceHealth(healthState),
    tenantId: tenantId ?? pilot?.tenantId ?? null,
    timeoutMs: normaliseTimeout(buildSetting('timeoutMs')),
  };
}

// The update state shown by the sidebar's update card and kept in local
// storage. Loading never throws: a missing or malformed record, or member,
// reads as its default.
import { LOCAL_KEYS, loadJsonSetting, saveJsonSetting } from '../storage';

export const INSTALL_STATES = [
  'idle',
  'checking',
  'available',
  'unavailable',
  'installing',
  'installed',
  'error',
] as const;

export type InstallState = (typeof INSTALL_STATES)[number];

export interface UpdateState {
  readonly currentVersion: string;
  readonly installState: InstallState;
  readonly lastCheckedAt: string | null;
  readonly latestVersion: string | null;
  readonly message: string;
}

export const CURRENT_VERSION = '0.1.3';

export const UPDATE_STATE_DEFAULTS: UpdateState = Object.freeze({
  currentVersion: CURRENT_VERSION,
  installState: 'idle',
  lastCheckedAt: null,
  latestVersion: null,
  message: 'Canal privado preparado. Agrega acceso GitHub si el repo sigue private.',
});

const isInstallState = (value: unknown): value is InstallState =>
  (INSTALL_STATES as readonly unknown[]).includes(value);

const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null);

export function loadUpdateState(): UpdateState {
  const stored = loadJsonSetting<Record<string, unknown>>(LOCAL_KEYS.updateRuntime, {
    ...UPDATE_STATE_DEFAULTS,
  });
  return {
    currentVersion:
      typeof stored.currentVersion === 'string' && stored.currentVersion
        ? stored.currentVersion
        : CURRENT_VERSION,
    installState: isInstallState(stored.installState) ? stored.installState : 'idle',
    lastCheckedAt: textOrNull(stored.lastCheckedAt),
    latestVersion: textOrNull(stored.latestVersion),
    message: typeof stored.message === 'string' ? stored.message : UPDATE_STATE_DEFAULTS.message,
  };
}

/** Stores the state and returns it. */
export function saveUpdateState(state: UpdateState): UpdateState {
  saveJsonSetting(LOCAL_KEYS.updateRuntime, state);
  return state;
}

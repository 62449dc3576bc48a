// The update state shown by the sidebar's update card and kept in local
// storage. Loading never throws: a missing or malformed record, or member,
// reads as its default. What is stored was true for the version that stored
// it; `reconcileUpdateState` reads it for the version running now.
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

/**
 * The page build's own version (project() in host/CMakeLists.txt, put in by
 * the build): what runs when no host says otherwise.
 */
export const CURRENT_VERSION = __TAVIMEK_VERSION__;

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

/** The line shown when the newest release found is the one running now. */
export const runningReleaseMessage = (version: string) =>
  `Version ${version} instalada; es la que esta corriendo.`;

/**
 * The stored state for the version running now. `currentVersion` becomes the
 * running version, so the next check compares against what runs (after an
 * installation the stored one still names the version replaced). A state
 * that still offers, or was installing, the running version reads as
 * "installed": what runs is never offered again. Anything else is kept.
 */
export function reconcileUpdateState(state: UpdateState, running: string): UpdateState {
  const offersRunning =
    state.latestVersion === running &&
    (state.installState === 'available' || state.installState === 'installing');
  if (!offersRunning) {
    return state.currentVersion === running ? state : { ...state, currentVersion: running };
  }
  return {
    ...state,
    currentVersion: running,
    installState: 'installed',
    message: runningReleaseMessage(running),
  };
}

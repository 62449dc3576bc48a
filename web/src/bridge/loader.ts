// The bridge modules ship as separate chunks so that the first frame never
// waits for them. Each is imported on first use and then shared; a failed
// import is forgotten so that the next call tries again.

import type * as Core from './core';
import type * as Process from './process';
import type * as Updater from './updater';

function cached<T>(load: () => Promise<T>): () => Promise<T> {
  let module: Promise<T> | undefined;
  return () =>
    (module ??= load().catch((error: unknown) => {
      module = undefined;
      throw error;
    }));
}

export const loadCore: () => Promise<typeof Core> = cached(() => import('./core'));
export const loadUpdater: () => Promise<typeof Updater> = cached(() => import('./updater'));
export const loadProcess: () => Promise<typeof Process> = cached(() => import('./process'));

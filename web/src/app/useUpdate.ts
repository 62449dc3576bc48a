// The update card's two actions, for the frame (its state is the frame's `update` slice).
//
// The card starts from the stored update state and, once the running
// version is known (asked of the host at start), shows that state reconciled
// with it and stores the result: after an installation the new version is
// what checks compare against, and the release just installed is never
// offered again. Only the newest check or installation may set the card's
// final state, on the card and in storage; a result that arrives after the
// running version is known is reconciled the same way before it is shown.
import { useCallback, useEffect, useRef } from 'preact/hooks';
import { useLatestRun } from '../components/latest-run';
import type { CheckForUpdates, InstallUpdate } from '../update/update-flow';
import type { UpdateState } from '../update/update-state';
import { reconcileUpdateState, saveUpdateState } from '../update/update-state';

export interface UpdateServices {
  readonly runningVersion: () => Promise<string>;
  readonly checkForUpdates: CheckForUpdates;
  readonly installUpdate: InstallUpdate;
}

/**
 * The card's two actions over the state its caller keeps (the frame's
 * `update` slice); `setUpdate` must keep its identity across renders.
 */
export function useUpdate(
  services: UpdateServices,
  update: UpdateState,
  setUpdate: (next: UpdateState) => void,
) {
  const latest = useRef(update);
  latest.current = update;
  const running = useRef<string | null>(null);
  const steps = useLatestRun();
  const stepPending = useRef(false);

  // Stores the reconciled state only when reconciling changed something.
  const reconciled = useCallback((state: UpdateState) => {
    if (running.current === null) return state;
    const next = reconcileUpdateState(state, running.current);
    return next === state ? state : saveUpdateState(next);
  }, []);

  useEffect(() => {
    let live = true;
    void services.runningVersion().then((version) => {
      if (!live) return;
      running.current = version;
      // A check or installation under way shows its own transient state;
      // its result is reconciled when it lands.
      if (!stepPending.current) setUpdate(reconciled(latest.current));
    });
    return () => {
      live = false;
    };
  }, [services, reconciled, setUpdate]);

  const runStep = useCallback(
    async (shown: UpdateState, step: () => Promise<UpdateState>) => {
      const isLatest = steps.start();
      stepPending.current = true;
      setUpdate(shown);
      const next = await step();
      if (!isLatest()) {
        // A step stores its own result when it ends; one that ends after a
        // newer step has landed would leave storage (and so the next start)
        // saying something other than the card. Put the card's state back.
        if (!stepPending.current) saveUpdateState(latest.current);
        return;
      }
      stepPending.current = false;
      setUpdate(reconciled(next));
    },
    [reconciled, steps, setUpdate],
  );

  const check = useCallback(() => {
    const current = latest.current;
    void runStep(
      { ...current, installState: 'checking', message: 'Buscando release publicado...' },
      () => services.checkForUpdates(running.current ?? current.currentVersion),
    );
  }, [services, runStep]);

  const install = useCallback(() => {
    const current = latest.current;
    if (current.installState !== 'available') return;
    void runStep(
      { ...current, installState: 'installing', message: 'Iniciando instalacion...' },
      () => services.installUpdate(current),
    );
  }, [services, runStep]);

  return { check, install };
}

// The update card's two actions, for the frame (its state is the frame's `update` slice).
//
// The card starts from the stored update state and, once the running
// version is known (asked of the host at start), shows that state reconciled
// with it and stores the result: after an installation the new version is
// what checks compare against, and the release just installed is never
// offered again. Only the newest check or installation may set the card's
// final state, on the card and in storage; a result that arrives after the
// running version is known is reconciled the same way before it is shown.
//
// While an installation runs, the card also shows how far it has got
// (`progress`): only the newest step's news, only while it runs and while
// the card is there; a download with no news for STALL_AFTER_MS says so.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { IsLatest } from '../components/latest-run';
import { useLatestRun } from '../components/latest-run';
import type { InstallProgress } from '../update/install-progress';
import { looksSame, STALL_AFTER_MS } from '../update/install-progress';
import type { CheckForUpdates, InstallUpdate, ReportProgress } from '../update/update-flow';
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
  const { progress, show: showProgress, reportFor } = useInstallProgress();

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
    async (shown: UpdateState, step: (report: ReportProgress) => Promise<UpdateState>) => {
      const isLatest = steps.start();
      stepPending.current = true;
      showProgress(null);
      setUpdate(shown);
      const run = reportFor(isLatest);
      const next = await step(run.report);
      run.end();
      if (!isLatest()) {
        // A step stores its own result when it ends; one that ends after a
        // newer step has landed would leave storage (and so the next start)
        // saying something other than the card. Put the card's state back.
        if (!stepPending.current) saveUpdateState(latest.current);
        return;
      }
      stepPending.current = false;
      showProgress(null);
      setUpdate(reconciled(next));
    },
    [reconciled, steps, setUpdate, showProgress, reportFor],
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
      (report) => services.installUpdate(current, report),
    );
  }, [services, runStep]);

  return { check, install, progress };
}

// The installation's progress as the card shows it. A download reports every
// piece of a few kilobytes; only a change the user can see renders.
function useInstallProgress() {
  const [current, setCurrent] = useState<InstallProgress | null>(null);
  const shown = useRef<InstallProgress | null>(null);
  const stallTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const show = useCallback((next: InstallProgress | null) => {
    clearTimeout(stallTimer.current);
    if (next?.phase === 'downloading' && !next.stalled) {
      stallTimer.current = setTimeout(() => show({ ...next, stalled: true }), STALL_AFTER_MS);
    }
    if (looksSame(shown.current, next)) return;
    shown.current = next;
    setCurrent(next);
  }, []);

  useEffect(() => () => clearTimeout(stallTimer.current), []);

  // News of a step counts while that step is the newest (no newer step, the
  // card still there) and until it ends: what the host sends after that is
  // dropped.
  const reportFor = useCallback(
    (isLatest: IsLatest) => {
      let ended = false;
      const report: ReportProgress = (next) => {
        if (!ended && isLatest()) show(next);
      };
      return { report, end: () => (ended = true) };
    },
    [show],
  );

  return { progress: current, show, reportFor };
}

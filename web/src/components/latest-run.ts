// "Only the newest async result applies", in one place.
//
// Runs overlap: a tenant changes while the session probe is still on its
// way, a second update check starts before the first has answered, the
// Welcome screen reloads the session while an older load is out. Each run
// takes a check when it starts and asks it when its answer lands; the check
// is true only while no newer run has started and nothing cancelled them.
// `useLatestRun` also cancels when its component unmounts, so an answer that
// arrives after the screen has gone applies nothing.
import { useLayoutEffect, useState } from 'preact/hooks';

/** True while the run that took it is still the newest one. */
export type IsLatest = () => boolean;

export interface LatestRun {
  /** Starts a run: every earlier run stops being the newest. */
  start(): IsLatest;
  /** Makes every run started so far stale. */
  cancel(): void;
}

export function latestRun(): LatestRun {
  let newest = 0;
  return {
    start() {
      const mine = ++newest;
      return () => mine === newest;
    },
    cancel() {
      newest += 1;
    },
  };
}

/** A `latestRun` for one component, cancelled as the component unmounts. */
export function useLatestRun(): LatestRun {
  const [runs] = useState(latestRun);
  // A layout effect: its clean-up runs as the component is unmounted, while a
  // passive effect's clean-up waits for the next paint, and an answer that
  // arrives in between must already see the component as gone.
  useLayoutEffect(() => () => runs.cancel(), [runs]);
  return runs;
}

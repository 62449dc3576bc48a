// The frame's session probe: GET /v1/session through the request client,
// with a guard that keeps only the newest run's answer.
//
// Runs may overlap (the pilot tenant can change while an answer is on its
// way) and answers may arrive in any order; an answer whose run has been
// superseded, or whose probe was cancelled (the frame went away), is
// dropped. `run` never rejects.
import { backendRequest, SESSION_PATH } from '../backend';
import type { BackendResult } from '../backend';
import { latestRun } from '../components/latest-run';
import { describeSession } from './describeSession';

export type SessionRequest = () => Promise<BackendResult>;

/** The probe itself: default configuration, resolved at the moment of the call. */
export const requestSession: SessionRequest = () => backendRequest(SESSION_PATH, { method: 'GET' });

export interface SessionProbe {
  /** The new status line, or null when the line stays (failure, no reading, superseded). */
  run(): Promise<string | null>;
  /** Drops the answers of every run started so far. */
  cancel(): void;
}

export function createSessionProbe(request: SessionRequest = requestSession): SessionProbe {
  const runs = latestRun();
  return {
    async run() {
      const isLatest = runs.start();
      let result: BackendResult;
      try {
        result = await request();
      } catch {
        return null;
      }
      if (!isLatest() || !result.ok) return null;
      return describeSession(result.data);
    },
    cancel() {
      runs.cancel();
    },
  };
}

// The frame's outside steps: the session probe, turn routing, the running
// version and the update check and install. Tests hand in their own.
import { routeTurn } from '../chat/route-turn';
import type { RouteTurn } from '../chat/turn';
import type { CheckForUpdates, InstallUpdate } from '../update/update-flow';
import { checkForUpdates, installUpdate } from '../update/update-flow';
import { runningVersion } from '../update/running-version';
import type { SessionRequest } from './session-probe';
import { requestSession } from './session-probe';

export interface FrameServices {
  readonly requestSession: SessionRequest;
  readonly routeTurn: RouteTurn;
  readonly runningVersion: () => Promise<string>;
  readonly checkForUpdates: CheckForUpdates;
  readonly installUpdate: InstallUpdate;
}

export const DEFAULT_SERVICES: FrameServices = {
  requestSession,
  routeTurn,
  runningVersion,
  checkForUpdates,
  installUpdate,
};

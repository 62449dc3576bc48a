// Check and installation behind the update card. Until the host updater is
// reachable from the page, both steps are stand-ins that look nothing up and
// change nothing: they hand back the stored update state, so the card
// returns to what it showed before. Neither ever rejects.
import type { UpdateState } from './update-state';
import { loadUpdateState } from './update-state';

export type CheckForUpdates = (currentVersion: string) => Promise<UpdateState>;
export type InstallUpdate = (state: UpdateState) => Promise<UpdateState>;

export const checkForUpdates: CheckForUpdates = async () => loadUpdateState();

export const installUpdate: InstallUpdate = async () => loadUpdateState();

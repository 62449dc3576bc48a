// Process control on the host.

import { HOST_COMMANDS } from './contract';
import { invoke } from './core';

/** Asks the host to quit with the given exit code. */
export async function exit(code: number): Promise<void> {
  await invoke(HOST_COMMANDS.processExit, { code });
}

/** Asks the host to restart the application. */
export async function relaunch(): Promise<void> {
  await invoke(HOST_COMMANDS.processRestart);
}

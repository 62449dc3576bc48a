// Process control on the host.

import { invoke } from './core';

/** Asks the host to quit with the given exit code. */
export async function exit(code: number): Promise<void> {
  await invoke('plugin:process|exit', { code });
}

/** Asks the host to restart the application. */
export async function relaunch(): Promise<void> {
  await invoke('plugin:process|restart');
}

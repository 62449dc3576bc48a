// Ending and restarting the app for a journey, tolerant of one race in
// AppWindow.close(): once the driver has quit, a child of the driver it
// listed (the app, ended and just reaped) can vanish before it is killed,
// and close() then throws ESRCH before it stops the driver. The process
// being gone is what close() wanted, so here that error only means the
// driver still has to be stopped.

import type { ChildProcess } from 'node:child_process';
import { AppWindow, type LaunchOptions } from './app-window';

function isGoneProcess(error: unknown): boolean {
  return (error as NodeJS.ErrnoException | undefined)?.code === 'ESRCH';
}

/** Ends the app as a logout does and stops its driver; nothing is left running. */
export async function endApp(app: AppWindow): Promise<void> {
  try {
    await app.close();
  } catch (error) {
    if (!isGoneProcess(error)) throw error;
    (app as unknown as { driverProcess: ChildProcess }).driverProcess.kill('SIGTERM');
  }
}

/** A new process over the same options (the same profile directory among them). */
export async function restartApp(app: AppWindow, options: LaunchOptions): Promise<AppWindow> {
  await endApp(app);
  return AppWindow.open(options);
}

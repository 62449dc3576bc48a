// The session secrets the app filed in the (private) keyring of the test
// session, read with secret-tool. Automation runs file them under their own
// service, never the user's.

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);
export const automationService = 'com.tavimek.desktop.session.automation';
/** Where the app files a user's own session values, which automation never touches. */
export const userService = 'com.tavimek.desktop.session';

/** The value stored for `account` (a session key such as "authToken"), or null. */
export async function keyringValue(
  account: string,
  service = automationService,
): Promise<string | null> {
  try {
    const { stdout } = await run('secret-tool', ['lookup', 'service', service, 'account', account]);
    return stdout === '' ? null : stdout;
  } catch {
    return null; // secret-tool exits 1 when nothing matches
  }
}

/** Forgets every value the app filed, so a journey starts from none. */
export async function clearKeyring(): Promise<void> {
  await run('secret-tool', ['clear', 'service', automationService]).catch(() => undefined);
}

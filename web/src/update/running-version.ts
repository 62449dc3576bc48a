// The version of the application running this page, from one place: the
// host's build (the app service's version command, granted to the main window). In a
// plain browser, or when the host cannot answer, it is the page build's own
// constant. Never rejects.
import { HOST_COMMANDS } from '../bridge/contract';
import { invokeHostCommand } from '../storage';
import { CURRENT_VERSION } from './update-state';

export const APP_VERSION_COMMAND = HOST_COMMANDS.appVersion;

export async function runningVersion(): Promise<string> {
  const answer = await invokeHostCommand(APP_VERSION_COMMAND);
  const value = answer.ok && typeof answer.value === 'string' ? answer.value.trim() : '';
  return value || CURRENT_VERSION;
}

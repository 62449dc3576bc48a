// The bridge contract as the page reads it: the names the host and the page
// agree on, from contract/bridge.json at the repository root (the host's
// build turns the same file into a C++ header). Imported with its JSON
// attribute, so Node (the Playwright suites) reads it as Vite does.
import contract from '../../../contract/bridge.json' with { type: 'json' };
import { CHANNEL_ARGUMENTS } from './commands.generated';

const { commands, errors, events, sessionSecrets } = contract;

/** The DOM events of the bridge, on `document`. */
export const BRIDGE_EVENTS: Readonly<typeof events> = Object.freeze(events);

/** Command names: the application's own, and the services' granted and ungranted ones. */
export const OWN_COMMANDS: Readonly<typeof commands.own> = Object.freeze(commands.own);
export const HOST_COMMANDS: Readonly<typeof commands.granted & typeof commands.ungranted> =
  Object.freeze({ ...commands.granted, ...commands.ungranted });

/** Error strings of the bridge and of the host's secret store. */
export const BRIDGE_ERRORS: Readonly<typeof errors> = Object.freeze(errors);

/** A key the host's secret store accepts (its member names in the contract are the set). */
export type SessionSecretName = keyof typeof sessionSecrets.keys;

/** The keys the host's secret store accepts, in the contract's order. */
export const SESSION_SECRET_NAMES: readonly SessionSecretName[] = Object.freeze(
  Object.keys(sessionSecrets.keys) as SessionSecretName[],
);

/** Error codes of the host's updater service. */
export const UPDATER_ERRORS: Readonly<typeof contract.updaterErrors> = Object.freeze(
  contract.updaterErrors,
);

const CHANNEL_ARGUMENT_OF: ReadonlyMap<string, string> = new Map(
  Object.entries(CHANNEL_ARGUMENTS).map(([key, argument]) => [
    (commands.granted as Record<string, string>)[key] ?? key,
    argument,
  ]),
);

/** The argument naming the channel a command (by its name) reports on, if it has one. */
export function channelArgument(cmd: string): string | undefined {
  return CHANNEL_ARGUMENT_OF.get(cmd);
}

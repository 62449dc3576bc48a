// For tests: a stand-in for the desktop host's relay, speaking the page's
// side of the bridge (DOM events carrying JSON text). It answers the three
// session-secret commands from an in-memory map, as the host answers them
// from the keychain, and any other command from `answers`. Answers come
// later, never inside the request's dispatch, as the host's do; a command
// may first send messages to the channel its contract argument names. An
// error is given as the text "code: detail" (or the code alone) and goes
// out as the host's `{code, detail}`.
import { channelArgument, OWN_COMMANDS } from '../bridge/contract';
import { CHANNEL_EVENT, REQUEST_EVENT, RESPONSE_EVENT } from '../bridge/core';

export type HostOutcome = { value: unknown } | { error: string };

export interface HostCall {
  readonly cmd: string;
  readonly args: Record<string, unknown>;
}

export interface FakeHostOptions {
  /** Keep every answer until `release()`. */
  hold?: boolean;
  /** Every command rejects with this error. */
  failWith?: string;
  /** Every command is answered with a broken envelope (`ok` neither true nor false). */
  malformed?: boolean;
  /** Answers by command name; they take precedence over the keychain map. */
  answers?: Record<string, HostOutcome>;
  /** Channel messages a command sends before it answers. */
  events?: (call: HostCall) => unknown[];
}

export interface FakeHost {
  /** The keychain: session value name → stored text. */
  readonly items: Map<string, string>;
  /** Every command received, in order. */
  readonly calls: HostCall[];
  release(): void;
  remove(): void;
}

function keychainAnswer(items: Map<string, string>, call: HostCall): HostOutcome {
  const key = String(call.args.key);
  switch (call.cmd) {
    case OWN_COMMANDS.getSessionSecret:
      return { value: items.get(key) ?? null };
    case OWN_COMMANDS.setSessionSecret:
      items.set(key, String(call.args.value));
      return { value: null };
    case OWN_COMMANDS.deleteSessionSecret:
      items.delete(key);
      return { value: null };
    default:
      return { error: `unknown_command: ${call.cmd}` };
  }
}

// "code: detail" as the host sends it.
function hostError(text: string): { code: string; detail?: string } {
  const colon = text.indexOf(': ');
  return colon < 0 ? { code: text } : { code: text.slice(0, colon), detail: text.slice(colon + 2) };
}

const dispatch = (type: string, detail: object) =>
  document.dispatchEvent(new CustomEvent(type, { detail: JSON.stringify(detail) }));

export function installFakeHost(options: FakeHostOptions = {}): FakeHost {
  const items = new Map<string, string>();
  const calls: HostCall[] = [];
  const held: (() => void)[] = [];
  let holding = options.hold ?? false;
  const listener = (event: Event) => {
    event.preventDefault();
    const { id, cmd, args } = JSON.parse((event as CustomEvent<string>).detail) as HostCall & {
      id: number;
    };
    const call = { cmd, args };
    calls.push(call);
    const answer = () => {
      for (const message of options.events?.(call) ?? []) {
        dispatch(CHANNEL_EVENT, { channel: args[channelArgument(cmd) ?? ''], message });
      }
      if (options.malformed) {
        dispatch(RESPONSE_EVENT, { id, ok: 'yes', value: null });
        return;
      }
      const outcome: HostOutcome = options.failWith
        ? { error: options.failWith }
        : (options.answers?.[cmd] ?? keychainAnswer(items, call));
      dispatch(
        RESPONSE_EVENT,
        'value' in outcome
          ? { id, ok: true, value: outcome.value }
          : { id, ok: false, error: hostError(outcome.error) },
      );
    };
    if (holding) held.push(answer);
    else queueMicrotask(answer);
  };
  document.addEventListener(REQUEST_EVENT, listener);
  return {
    items,
    calls,
    release() {
      holding = false;
      for (const answer of held.splice(0)) answer();
    },
    remove: () => document.removeEventListener(REQUEST_EVENT, listener),
  };
}

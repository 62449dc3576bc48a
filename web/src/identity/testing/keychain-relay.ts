// For tests: a stand-in for the desktop host's relay that answers the three
// session-secret commands from a map, later and never inside the request's
// dispatch, as the host does. With `hold`, answers wait until `release()`.
import { REQUEST_EVENT, RESPONSE_EVENT } from '../../bridge/core';

export interface KeychainRelay {
  readonly items: Map<string, string>;
  readonly commands: string[];
  release(): void;
  remove(): void;
}

export function installKeychainRelay(options: { hold?: boolean } = {}): KeychainRelay {
  const items = new Map<string, string>();
  const commands: string[] = [];
  const held: (() => void)[] = [];
  let holding = options.hold ?? false;
  const listener = (event: Event) => {
    event.preventDefault();
    const request = JSON.parse((event as CustomEvent<string>).detail) as {
      id: number;
      cmd: string;
      args: Record<string, unknown>;
    };
    const key = String(request.args.key);
    commands.push(`${request.cmd}:${key}`);
    const answer = () => {
      let value: unknown = null;
      if (request.cmd === 'tavimek_get_session_secret') value = items.get(key) ?? null;
      else if (request.cmd === 'tavimek_set_session_secret')
        items.set(key, String(request.args.value));
      else if (request.cmd === 'tavimek_delete_session_secret') items.delete(key);
      document.dispatchEvent(
        new CustomEvent(RESPONSE_EVENT, {
          detail: JSON.stringify({ id: request.id, ok: true, value }),
        }),
      );
    };
    if (holding) held.push(answer);
    else queueMicrotask(answer);
  };
  document.addEventListener(REQUEST_EVENT, listener);
  return {
    items,
    commands,
    release() {
      holding = false;
      for (const answer of held.splice(0)) answer();
    },
    remove: () => document.removeEventListener(REQUEST_EVENT, listener),
  };
}

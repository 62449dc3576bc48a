// For tests: a stand-in for the desktop host's relay that answers the three
// session-secret commands from an in-memory map, the way the host answers
// them from the keychain (later, never inside the request's dispatch).
import { REQUEST_EVENT, RESPONSE_EVENT } from '../../bridge/core';

export interface RelayCall {
  readonly cmd: string;
  readonly args: Record<string, unknown>;
}

export interface KeychainRelay {
  readonly items: Map<string, string>;
  readonly calls: RelayCall[];
  remove(): void;
}

export function installKeychainRelay(): KeychainRelay {
  const items = new Map<string, string>();
  const calls: RelayCall[] = [];
  const listener = (event: Event) => {
    event.preventDefault();
    const request = JSON.parse((event as CustomEvent<string>).detail) as RelayCall & { id: number };
    calls.push({ cmd: request.cmd, args: request.args });
    const key = String(request.args.key);
    let value: unknown = null;
    if (request.cmd === 'tavimek_get_session_secret') value = items.get(key) ?? null;
    else if (request.cmd === 'tavimek_set_session_secret')
      items.set(key, String(request.args.value));
    else if (request.cmd === 'tavimek_delete_session_secret') items.delete(key);
    queueMicrotask(() =>
      document.dispatchEvent(
        new CustomEvent(RESPONSE_EVENT, {
          detail: JSON.stringify({ id: request.id, ok: true, value }),
        }),
      ),
    );
  };
  document.addEventListener(REQUEST_EVENT, listener);
  return { items, calls, remove: () => document.removeEventListener(REQUEST_EVENT, listener) };
}

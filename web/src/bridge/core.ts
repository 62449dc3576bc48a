// Command bridge to the desktop host.
//
// A request is a cancelable `tavimek:ipc-request` CustomEvent on `document`
// whose detail is the JSON text `{"id":N,"cmd":"...","args":{...}}`. The
// host's relay runs in an isolated script world and calls preventDefault()
// synchronously when it takes the request. It answers later with a
// `tavimek:ipc-response` CustomEvent on `document` whose detail is the JSON
// text `{"id":N,"ok":true,"value":...}` or `{"id":N,"ok":false,"error":"..."}`.
//
// Details travel as strings because objects do not cross script worlds.
// Failures reject with a plain error string (never an Error object), so
// callers can switch on it directly.

export const REQUEST_EVENT = 'tavimek:ipc-request';
export const RESPONSE_EVENT = 'tavimek:ipc-response';

/** No host took the request: the page runs in a plain browser. */
export const BRIDGE_UNAVAILABLE = 'bridge_unavailable';
/** The arguments could not be serialised to JSON. */
export const INVALID_ARGUMENTS = 'invalid_arguments';

interface PendingCall {
  resolve: (value: unknown) => void;
  reject: (error: string) => void;
}

const pending = new Map<number, PendingCall>();
let lastId = 0;
let listening = false;

type Response = { id: number; ok: true; value: unknown } | { id: number; ok: false; error: string };

function parseResponse(detail: unknown): Response | undefined {
  if (typeof detail !== 'string') return undefined;
  let data: unknown;
  try {
    data = JSON.parse(detail);
  } catch {
    return undefined;
  }
  if (typeof data !== 'object' || data === null) return undefined;
  const { id, ok, value, error } = data as Record<string, unknown>;
  if (typeof id !== 'number' || !Number.isSafeInteger(id)) return undefined;
  if (ok === true) return { id, ok, value };
  if (ok === false && typeof error === 'string') return { id, ok, error };
  return undefined;
}

// One listener serves every call. It must never throw: a response that does
// not parse, or whose id is not waiting, is dropped.
function onResponse(event: Event): void {
  const response = parseResponse((event as CustomEvent<unknown>).detail);
  if (!response) return;
  const call = pending.get(response.id);
  if (!call) return;
  pending.delete(response.id);
  if (response.ok) call.resolve(response.value);
  else call.reject(response.error);
}

/**
 * Runs a host command. Resolves with the host's value; rejects with an error
 * string: `bridge_unavailable` when no host is listening, `invalid_arguments`
 * when `args` cannot be serialised, or whatever error the host reports.
 */
export function invoke(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
  return new Promise<unknown>((resolve, reject) => {
    const id = ++lastId;
    let detail: string;
    try {
      detail = JSON.stringify({ id, cmd, args });
    } catch {
      reject(INVALID_ARGUMENTS);
      return;
    }

    if (!listening) {
      document.addEventListener(RESPONSE_EVENT, onResponse);
      listening = true;
    }

    // Registered before dispatching: the relay may answer synchronously.
    pending.set(id, { resolve, reject });
    const request = new CustomEvent(REQUEST_EVENT, { detail, cancelable: true });
    const notTaken = document.dispatchEvent(request);
    if (notTaken && pending.delete(id)) reject(BRIDGE_UNAVAILABLE);
  });
}

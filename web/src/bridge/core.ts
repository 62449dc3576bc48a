// Command bridge to the desktop host.
//
// The event names are the contract's (contract/bridge.json, read through
// ./contract). A request is a cancelable request event on `document` whose
// detail is the JSON text `{"id":N,"cmd":"...","args":{...}}`. The host's
// relay runs in an isolated script world and calls preventDefault()
// synchronously when it takes the request. It answers later with a response
// event on `document` whose detail is the JSON text
// `{"id":N,"ok":true,"value":...}` or
// `{"id":N,"ok":false,"error":{"code":"...","detail":"..."}}` (the detail,
// English for the log, may be absent).
//
// The host sends messages to channels the page opened with `openChannel`
// (the channel's id travels as a command argument) as channel events whose
// detail is `{"channel":N,"message":...}`. A cancelable hello event is
// answered at once with a metadata event naming the window and web view.
//
// Details travel as strings because objects do not cross script worlds.
// Failures reject with the page's failure shape (../outcome/outcome: `{ok:
// false, code, detail?}`, never an Error object), so callers switch on its
// code.
//
// Every call ends. An answer for a waiting id whose envelope is neither of
// the two above rejects with `bridge_malformed_answer` (waiting on would
// hang the caller, as no second answer comes); a call without an answer
// within its limit (./call-limits) rejects with `bridge_timeout`, and its
// late answer is dropped.

import type { CallLimit } from './call-limits';
import { callLimit } from './call-limits';
import type { Failure } from '../outcome/outcome';
import { failure } from '../outcome/outcome';
import { BRIDGE_ERRORS, BRIDGE_EVENTS, channelArgument } from './contract';

export const REQUEST_EVENT = BRIDGE_EVENTS.request;
export const RESPONSE_EVENT = BRIDGE_EVENTS.response;
export const CHANNEL_EVENT = BRIDGE_EVENTS.channel;
export const HELLO_EVENT = BRIDGE_EVENTS.hello;
export const METADATA_EVENT = BRIDGE_EVENTS.metadata;

/** No host took the request: the page runs in a plain browser. */
export const BRIDGE_UNAVAILABLE = BRIDGE_ERRORS.bridgeUnavailable;
/** The arguments could not be serialised to JSON. */
export const INVALID_ARGUMENTS = BRIDGE_ERRORS.invalidArguments;
/** No answer within the call's limit. */
export const BRIDGE_TIMEOUT = BRIDGE_ERRORS.bridgeTimeout;
/** The answer for this call was neither a value nor a failure with a code. */
export const BRIDGE_MALFORMED_ANSWER = BRIDGE_ERRORS.bridgeMalformedAnswer;

export type { CallLimit };

interface PendingCall {
  resolve: (value: unknown) => void;
  reject: (error: Failure) => void;
}

const pending = new Map<number, PendingCall>();
// Channel id → restarts the silence limit of the call that reports on it.
const renewals = new Map<number, () => void>();
let lastId = 0;
let listening = false;

type Response =
  | { id: number; ok: true; value: unknown }
  | { id: number; ok: false; error: Failure }
  | { id: number; malformed: true };

// The host's `{code, detail?}`, as the page's failure; undefined for
// anything else (a code that is not a string, a detail that is not one).
function failureOf(error: unknown): Failure | undefined {
  if (typeof error !== 'object' || error === null) return undefined;
  const { code, detail } = error as Record<string, unknown>;
  if (typeof code !== 'string' || code === '') return undefined;
  if (detail !== undefined && detail !== null && typeof detail !== 'string') return undefined;
  return failure(code, typeof detail === 'string' && detail !== '' ? detail : undefined);
}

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
  if (ok === false) {
    const hostFailure = failureOf(error);
    if (hostFailure) return { id, ok, error: hostFailure };
  }
  return { id, malformed: true };
}

// One listener serves every call. It must never throw: a response that does
// not parse, or whose id is not waiting, is dropped.
function onResponse(event: Event): void {
  const response = parseResponse((event as CustomEvent<unknown>).detail);
  if (!response) return;
  const call = pending.get(response.id);
  if (!call) return;
  pending.delete(response.id);
  if ('malformed' in response) call.reject(failure(BRIDGE_MALFORMED_ANSWER));
  else if (response.ok) call.resolve(response.value);
  else call.reject(response.error);
}

// Arms the call's limit; returns what disarms it. A silence limit restarts
// on every message of the channel the command reports on (its channel
// argument in the contract).
function armLimit(
  id: number,
  cmd: string,
  limit: CallLimit,
  args: Record<string, unknown>,
): () => void {
  const expire = () => {
    const call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    call.reject(failure(BRIDGE_TIMEOUT));
  };
  let timer = setTimeout(expire, limit.ms);
  const argument = channelArgument(cmd);
  const channel = argument === undefined ? undefined : args[argument];
  const renewed = limit.kind === 'silence' && typeof channel === 'number';
  if (renewed) {
    renewals.set(channel, () => {
      clearTimeout(timer);
      timer = setTimeout(expire, limit.ms);
    });
  }
  return () => {
    clearTimeout(timer);
    if (renewed) renewals.delete(channel);
  };
}

/**
 * Runs a host command. Resolves with the host's value; rejects with a
 * failure (../outcome/outcome) whose code is `bridge_unavailable` when no host is listening, `invalid_arguments`
 * when `args` cannot be serialised, `bridge_timeout` when no answer came
 * within `limit` (by default the command's own, see ./call-limits),
 * `bridge_malformed_answer` for an answer that is neither a value nor a
 * failure, or the host's code (with its detail).
 */
export function invoke(
  cmd: string,
  args: Record<string, unknown> = {},
  limit: CallLimit = callLimit(cmd, args),
): Promise<unknown> {
  return new Promise<unknown>((resolve, reject) => {
    const id = ++lastId;
    let detail: string;
    try {
      detail = JSON.stringify({ id, cmd, args });
    } catch {
      reject(failure(INVALID_ARGUMENTS));
      return;
    }

    if (!listening) {
      document.addEventListener(RESPONSE_EVENT, onResponse);
      listening = true;
    }

    // Registered before dispatching: the relay may answer synchronously.
    const disarm = armLimit(id, cmd, limit, args);
    pending.set(id, {
      resolve: (value) => {
        disarm();
        resolve(value);
      },
      reject: (error) => {
        disarm();
        reject(error);
      },
    });
    const request = new CustomEvent(REQUEST_EVENT, { detail, cancelable: true });
    const notTaken = document.dispatchEvent(request);
    const call = pending.get(id);
    if (notTaken && call) {
      pending.delete(id);
      call.reject(failure(BRIDGE_UNAVAILABLE));
    }
  });
}

/** A page channel the host can send messages to while a command runs. */
export interface Channel {
  /** Pass this as the command argument that names the channel. */
  readonly id: number;
  /** Stops delivery; later messages for this id are dropped. */
  close(): void;
}

const channels = new Map<number, (message: unknown) => void>();
let lastChannelId = 0;
let listeningForChannels = false;

// Like onResponse: never throws, and drops what it cannot route. A throwing
// handler must not stop the messages after it.
function onChannelEvent(event: Event): void {
  const detail = (event as CustomEvent<unknown>).detail;
  if (typeof detail !== 'string') return;
  let data: unknown;
  try {
    data = JSON.parse(detail);
  } catch {
    return;
  }
  if (typeof data !== 'object' || data === null) return;
  const { channel, message } = data as Record<string, unknown>;
  if (typeof channel !== 'number') return;
  // A sign of life of the call reporting here, whoever listens.
  renewals.get(channel)?.();
  const handler = channels.get(channel);
  if (!handler) return;
  try {
    handler(message);
  } catch {
    // The handler's own fault; the channel stays open.
  }
}

/** Opens a channel whose messages go to `onMessage`, in the order sent. */
export function openChannel(onMessage: (message: unknown) => void): Channel {
  if (!listeningForChannels) {
    document.addEventListener(CHANNEL_EVENT, onChannelEvent);
    listeningForChannels = true;
  }
  const id = ++lastChannelId;
  channels.set(id, onMessage);
  return Object.freeze({ id, close: () => void channels.delete(id) });
}

export interface WindowMetadata {
  /** Label of the window showing this page. */
  window: string;
  /** Label of the web view inside it. */
  webview: string;
}

/** The window and web view this page runs in, or null outside the host. */
export function windowMetadata(): WindowMetadata | null {
  let metadata: WindowMetadata | null = null;
  const take = (event: Event) => {
    try {
      const data: unknown = JSON.parse(String((event as CustomEvent<unknown>).detail));
      const { window, webview } = (data ?? {}) as Record<string, unknown>;
      if (typeof window === 'string' && typeof webview === 'string') metadata = { window, webview };
    } catch {
      // Not the host's answer.
    }
  };
  document.addEventListener(METADATA_EVENT, take);
  try {
    document.dispatchEvent(new CustomEvent(HELLO_EVENT, { cancelable: true }));
  } finally {
    document.removeEventListener(METADATA_EVENT, take);
  }
  return metadata;
}

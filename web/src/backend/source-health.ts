// Source health as the request client reads it, and the rule that decides
// which mode a datum may claim.
//
// All functions are pure and never throw, whatever value they are given.
// "live" is claimed only for a live mode together with a live source health.
import { SourceHealthState } from '../contracts';

/**
 * A source-health record as read from an answer: the contracts' SourceHealth
 * shape, but `as_of` may be any text and `connection_id` any text, because
 * the client accepts what the backend declares and only checks the state.
 */
export interface SourceHealthRecord {
  readonly state: SourceHealthState;
  readonly as_of: string;
  readonly freshness_seconds: number | null;
  readonly connection_id: string | null;
}

/** The mode a datum is in. */
export type BackendMode = 'live' | 'snapshot' | 'fixture';

export const BACKEND_MODES: readonly BackendMode[] = Object.freeze(['live', 'snapshot', 'fixture']);

export const SOURCE_HEALTH_STATES: readonly SourceHealthState[] = Object.freeze([
  ...SourceHealthState.options,
]);

export function isBackendMode(value: unknown): value is BackendMode {
  return typeof value === 'string' && (BACKEND_MODES as readonly string[]).includes(value);
}

export function isSourceHealthState(value: unknown): value is SourceHealthState {
  return typeof value === 'string' && (SOURCE_HEALTH_STATES as readonly string[]).includes(value);
}

/** The current time as an ISO 8601 UTC text with milliseconds. */
export function nowIso(): string {
  return new Date().toISOString();
}

/** A source-health record; the instant defaults to now, the freshness to null. */
export function makeSourceHealth(
  state: SourceHealthState,
  asOf: string = nowIso(),
  freshnessSeconds: number | null = null,
): SourceHealthRecord {
  return { state, as_of: asOf, freshness_seconds: freshnessSeconds, connection_id: null };
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

/**
 * A clean record when `candidate` is an object with one of the seven states
 * and a text `as_of`; null otherwise. Members other than the four are dropped.
 */
export function parseSourceHealth(candidate: unknown): SourceHealthRecord | null {
  if (!isObject(candidate)) return null;
  const { state, as_of, freshness_seconds, connection_id } = candidate;
  if (!isSourceHealthState(state) || typeof as_of !== 'string') return null;
  return {
    state,
    as_of,
    freshness_seconds:
      typeof freshness_seconds === 'number' && Number.isFinite(freshness_seconds)
        ? freshness_seconds
        : null,
    connection_id: typeof connection_id === 'string' ? connection_id : null,
  };
}

// Members of the answer's `value` that may carry their own source health,
// in the order they are tried.
const NESTED_HOLDERS = ['message', 'trace', 'connector', 'session'] as const;

/**
 * The first valid `source_health` of: the body; its `value`; the `message`,
 * `trace`, `connector` and `session` members of that `value`. Null when none.
 */
export function findSourceHealth(body: unknown): SourceHealthRecord | null {
  if (!isObject(body)) return null;
  const holders: unknown[] = [body];
  const value = body.value;
  if (isObject(value)) {
    holders.push(value);
    for (const member of NESTED_HOLDERS) holders.push(value[member]);
  }
  for (const holder of holders) {
    if (!isObject(holder)) continue;
    const found = parseSourceHealth(holder.source_health);
    if (found) return found;
  }
  return null;
}

/** True only for a live mode with a live source health. */
export function isLiveAllowed(
  mode: BackendMode,
  health: Pick<SourceHealthRecord, 'state'>,
): boolean {
  return mode === 'live' && health.state === 'live';
}

/**
 * The mode a datum may claim: "live" only with live health; "snapshot" when
 * the mode or the health says snapshot (or stale); "fixture" otherwise.
 */
export function resolveMode(
  mode: BackendMode,
  health: Pick<SourceHealthRecord, 'state'>,
): BackendMode {
  if (isLiveAllowed(mode, health)) return 'live';
  if (mode === 'snapshot' || health.state === 'snapshot' || health.state === 'stale') {
    return 'snapshot';
  }
  return 'fixture';
}

// The adapter status: where the data a module shows comes from and how far it
// may be trusted. Completion derives the effective mode, the trust ceiling
// and whether live use is allowed, so no status can claim "live" without a
// live source health. Pure functions; they never throw and never change
// their inputs.
import type { Confidence } from '../contracts';
import { confidenceCeilingOf } from '../contracts';
import type { BackendMode, SourceHealthRecord } from '../backend';
import { isLiveAllowed, resolveMode } from '../backend';

export type AdapterSurface =
  'activation' | 'chat' | 'workspace' | 'field' | 'scenarios' | 'log' | 'manager' | 'evaluation';

export type BackendState =
  'connectable_endpoint' | 'fixture_adapter' | 'pending_endpoint' | 'not_connected';

export type AdapterReadState = 'ready' | 'empty' | 'error' | 'pending' | 'loading';

export interface AdapterStatus {
  readonly surface: AdapterSurface;
  readonly label: string;
  readonly detail: string;
  readonly backendState: BackendState;
  /** Effective mode: "live" only with a live source health. */
  readonly mode: BackendMode;
  readonly readState: AdapterReadState;
  readonly sourceHealth: SourceHealthRecord;
  readonly endpointCount: number;
  readonly emptyLabel: string;
  readonly errorLabel: string;
  /** Derived from the source-health state. */
  readonly confidenceCeiling: Confidence;
  /** Derived: live mode with live health. */
  readonly liveAllowed: boolean;
}

/** A status before completion: everything but the derived members; the count may be left out. */
export type AdapterStatusInput = Omit<
  AdapterStatus,
  'confidenceCeiling' | 'liveAllowed' | 'endpointCount'
> & { readonly endpointCount?: number };

/** Members a caller may override in `withReadState` (never the read state itself). */
export type AdapterStatusOverrides = Partial<Omit<AdapterStatusInput, 'readState'>>;

/** Completes a status: effective mode, trust ceiling, endpoint count and live permission. */
export function buildAdapterStatus(input: AdapterStatusInput): AdapterStatus {
  const mode = input.mode === 'live' ? resolveMode(input.mode, input.sourceHealth) : input.mode;
  const count = input.endpointCount;
  return {
    ...input,
    mode,
    confidenceCeiling: confidenceCeilingOf(input.sourceHealth.state),
    endpointCount: typeof count === 'number' && Number.isInteger(count) && count > 0 ? count : 0,
    liveAllowed: isLiveAllowed(mode, input.sourceHealth),
  };
}

/**
 * A completed copy of `status` with `overrides` applied and then `readState`
 * set; every derived member is computed again. Overrides that are undefined
 * are ignored.
 */
export function withReadState(
  status: AdapterStatusInput,
  readState: AdapterReadState,
  overrides: AdapterStatusOverrides = {},
): AdapterStatus {
  const defined = Object.fromEntries(
    Object.entries(overrides).filter(([, value]) => value !== undefined),
  ) as AdapterStatusOverrides;
  return buildAdapterStatus({ ...status, ...defined, readState });
}

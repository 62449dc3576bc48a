// Display words of the status strip and the status-tone rule that colours
// Spanish state words on pills and chips. Pure lookups that never throw; an
// unknown word is cyan, the default tone.
import type { SourceHealthState } from '../contracts';
import type { BackendState } from './adapter-status';

export type StateTone = 'green' | 'red' | 'amber' | 'cyan';

const SOURCE_STATE_LABELS: Readonly<Record<SourceHealthState, string>> = {
  live: 'LIVE',
  snapshot: 'SNAPSHOT',
  manual: 'MANUAL',
  pending: 'PENDING',
  stale: 'STALE',
  error: 'ERROR',
  disconnected: 'DISCONNECTED',
};

const SOURCE_STATE_TONES: Readonly<Record<SourceHealthState, StateTone>> = {
  live: 'green',
  snapshot: 'cyan',
  manual: 'amber',
  pending: 'amber',
  stale: 'amber',
  error: 'red',
  disconnected: 'red',
};

const BACKEND_STATE_LABELS: Readonly<Record<BackendState, string>> = {
  connectable_endpoint: 'endpoint mapped',
  fixture_adapter: 'fixture adapter',
  pending_endpoint: 'endpoint pending',
  not_connected: 'not connected',
};

/** The upper-case label of a source-health state. */
export function sourceStateLabel(state: SourceHealthState): string {
  return SOURCE_STATE_LABELS[state];
}

/** The tone a source-health state is drawn in. */
export function sourceStateTone(state: SourceHealthState): StateTone {
  return SOURCE_STATE_TONES[state];
}

/** The English label of a backend state. */
export function backendStateLabel(state: BackendState): string {
  return BACKEND_STATE_LABELS[state];
}

/**
 * The state words drawn in a tone other than cyan. Exact, case-sensitive
 * whole words: the amber word is the unaccented "Validacion", so an accented
 * "Validación" is any other word (cyan).
 */
export const TONE_BY_WORD: ReadonlyMap<string, StateTone> = new Map<string, StateTone>([
  ...(
    [
      'Aprobado',
      'Baja',
      'Base',
      'Confirmado',
      'Muestra',
      'OK',
      'Cerrado',
      'Verificada',
      'Terminada',
    ] as const
  ).map((word) => [word, 'green'] as const),
  ...(['Riesgo', 'Alta', 'Abierto', 'ERROR', 'URGENTE'] as const).map(
    (word) => [word, 'red'] as const,
  ),
  ...(['Validacion', 'Media', 'Oportunidad', 'Pendiente', 'Programada', 'NORMAL'] as const).map(
    (word) => [word, 'amber'] as const,
  ),
]);

/** The tone of a state word: green, red or amber for the listed words, cyan for any other. */
export function stateTone(word: string): StateTone {
  return TONE_BY_WORD.get(word) ?? 'cyan';
}

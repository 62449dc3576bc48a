// How far an installation has got, as the update card shows it while it runs.
//
// The host's download reports "Started" (with the archive's size when the
// server sends one), a "Progress" per piece received and "Finished" when the
// body is complete; the host then checks the signature before the download
// call answers. Installing and restarting are separate calls after it. None
// of this is stored: a new start shows the stored update state only.
import type { DownloadEvent } from '../bridge/updater';

export type InstallPhase = 'downloading' | 'verifying' | 'installing' | 'restarting';

/** What the card calls each phase. */
export const PHASE_LABELS: Readonly<Record<InstallPhase, string>> = Object.freeze({
  downloading: 'Descargando',
  verifying: 'Verificando firma',
  installing: 'Instalando',
  restarting: 'Reiniciando',
});

/** A download with no news for this long is said to be stalled, in milliseconds. */
export const STALL_AFTER_MS = 15000;

export const STALLED_MESSAGE = `La descarga no avanza desde hace ${STALL_AFTER_MS / 1000} s; revisa la conexion.`;

export interface InstallProgress {
  readonly phase: InstallPhase;
  /** Bytes of the archive received so far. */
  readonly received: number;
  /** The archive's size in bytes, when the server said it. */
  readonly total: number | null;
  /** No download news for STALL_AFTER_MS. */
  readonly stalled: boolean;
}

export const DOWNLOAD_STARTING: InstallProgress = Object.freeze({
  phase: 'downloading',
  received: 0,
  total: null,
  stalled: false,
});

const byteCount = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : null;

/** The progress after one download event; any news ends a stall. */
export function afterDownloadEvent(
  progress: InstallProgress,
  event: DownloadEvent,
): InstallProgress {
  switch (event.event) {
    case 'Started':
      return {
        ...progress,
        received: 0,
        total: byteCount(event.data.contentLength),
        stalled: false,
      };
    case 'Progress':
      return {
        ...progress,
        received: progress.received + (byteCount(event.data.chunkLength) ?? 0),
        stalled: false,
      };
    case 'Finished':
      return { ...progress, phase: 'verifying', stalled: false };
  }
}

/** Whole percent of the archive received, or null when its size is unknown. */
export function percentReceived({ received, total }: InstallProgress): number | null {
  if (total === null) return null;
  if (total === 0) return 100;
  return Math.min(100, Math.floor((received / total) * 100));
}

const megabytes = new Intl.NumberFormat('es-MX', {
  minimumFractionDigits: 1,
  maximumFractionDigits: 1,
});
const mb = (bytes: number) => `${megabytes.format(bytes / 1e6)} MB`;

/** "12.5 de 50.0 MB", or "12.5 MB" when the size is unknown; null before any byte while downloading. */
export function sizeText({ phase, received, total }: InstallProgress): string | null {
  if (phase !== 'downloading') return null;
  if (total !== null) return `${megabytes.format(received / 1e6)} de ${mb(total)}`;
  return received > 0 ? mb(received) : null;
}

/** The card's line for the phase: "Descargando 42 %", "Verificando firma". */
export function phaseText(progress: InstallProgress): string {
  const percent = progress.phase === 'downloading' ? percentReceived(progress) : null;
  const label = PHASE_LABELS[progress.phase];
  return percent === null ? label : `${label} ${percent} %`;
}

/**
 * Two progress values look the same on the card: a download reports each
 * piece of a few kilobytes, and only a change the user can see is worth a
 * render.
 */
export function looksSame(a: InstallProgress | null, b: InstallProgress | null): boolean {
  if (a === null || b === null) return a === b;
  return a.stalled === b.stalled && phaseText(a) === phaseText(b) && sizeText(a) === sizeText(b);
}

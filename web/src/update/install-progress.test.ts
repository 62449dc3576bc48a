import { describe, expect, it } from 'vitest';
import type { DownloadEvent } from '../bridge/updater';
import type { InstallProgress } from './install-progress';
import {
  afterDownloadEvent,
  DOWNLOAD_STARTING,
  looksSame,
  phaseText,
  sizeText,
} from './install-progress';

const after = (events: DownloadEvent[]) => events.reduce(afterDownloadEvent, DOWNLOAD_STARTING);
const started = (contentLength: number | null): DownloadEvent => ({
  event: 'Started',
  data: { contentLength },
});
const piece = (chunkLength: number): DownloadEvent => ({
  event: 'Progress',
  data: { chunkLength },
});

describe('what the card says of a download', () => {
  it.each<[string, DownloadEvent[], string, string | null]>([
    ['nothing received yet, size unknown', [started(null)], 'Descargando', null],
    [
      'pieces of an archive of unknown size',
      [started(null), piece(1_250_000)],
      'Descargando',
      '1.3 MB',
    ],
    ['nothing received yet of a known size', [started(50e6)], 'Descargando 0 %', '0.0 de 50.0 MB'],
    [
      'a share of a known size, rounded down',
      [started(50e6), piece(21e6), piece(999_999)],
      'Descargando 43 %',
      '22.0 de 50.0 MB',
    ],
    ['one byte short of the end', [started(1000), piece(999)], 'Descargando 99 %', '0.0 de 0.0 MB'],
    // A server that sends more than it announced never shows more than all of it.
    ['more than announced', [started(1000), piece(1500)], 'Descargando 100 %', '0.0 de 0.0 MB'],
    ['an empty archive', [started(0)], 'Descargando 100 %', '0.0 de 0.0 MB'],
    ['a size that is no number', [started(-1 as number), piece(10)], 'Descargando', '0.0 MB'],
    [
      'the body complete: the signature is next',
      [started(10), piece(10), { event: 'Finished' }],
      'Verificando firma',
      null,
    ],
  ])('%s', (_case, events, phase, size) => {
    const progress = after(events);
    expect(phaseText(progress)).toBe(phase);
    expect(sizeText(progress)).toBe(size);
  });

  it.each<[InstallProgress['phase'], string]>([
    ['installing', 'Instalando'],
    ['restarting', 'Reiniciando'],
  ])('the %s phase shows its name alone', (phase, text) => {
    const progress = { ...after([started(10), piece(5)]), phase };
    expect(phaseText(progress)).toBe(text);
    expect(sizeText(progress)).toBeNull();
  });

  it('news after a stall ends it', () => {
    const stalled = { ...after([started(100), piece(10)]), stalled: true };
    expect(afterDownloadEvent(stalled, piece(1)).stalled).toBe(false);
    expect(afterDownloadEvent(stalled, { event: 'Finished' }).stalled).toBe(false);
  });
});

describe('which changes are worth a render', () => {
  const at = (received: number, total: number | null = 50e6) =>
    after([started(total), piece(received)]);
  it.each<[string, InstallProgress | null, InstallProgress | null, boolean]>([
    [
      'a few kilobytes more within the same tenth of a megabyte and percent',
      at(10_000_000),
      at(10_016_384),
      true,
    ],
    ['the next percent', at(10_000_000), at(10_500_000), false],
    ['the next tenth of a megabyte, size unknown', at(1_000_000, null), at(1_100_000, null), false],
    ['a stall', at(1), { ...at(1), stalled: true }, false],
    ['the next phase', at(50e6), { ...at(50e6), phase: 'verifying' }, false],
    ['no progress on both', null, null, true],
    ['progress appearing', null, at(0), false],
  ])('%s', (_case, a, b, same) => {
    expect(looksSame(a, b)).toBe(same);
  });
});

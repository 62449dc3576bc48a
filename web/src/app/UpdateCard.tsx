// The sidebar's update card: the latest known version (or the install
// state), the update message, and the "Buscar" and "Instalar" buttons.
// "Instalar" is enabled only while an update is available. While an
// installation runs, the card shows its phase and, during the download, how
// much of the archive has arrived.
import { CloudDownload } from '../components/icons';
import type { InstallProgress } from '../update/install-progress';
import { percentReceived, phaseText, sizeText, STALLED_MESSAGE } from '../update/install-progress';
import type { UpdateState } from '../update/update-state';

export interface UpdateCardProps {
  readonly update: UpdateState;
  readonly progress?: InstallProgress | null;
  readonly onCheck: () => void;
  readonly onInstall: () => void;
}

export function UpdateCard({ update, progress = null, onCheck, onInstall }: UpdateCardProps) {
  return (
    <section class="update-card" aria-label="Actualizacion">
      <p class="update-head">
        <CloudDownload size={15} />
        <strong>Actualizacion</strong>
        <span class="update-version">
          {update.latestVersion ? `v${update.latestVersion}` : update.installState}
        </span>
      </p>
      <p class="update-message">{update.message}</p>
      {progress && <InstallProgressBar progress={progress} />}
      <div class="update-actions">
        <button type="button" class="secondary-button" onClick={onCheck}>
          Buscar
        </button>
        <button
          type="button"
          class="primary-button"
          disabled={update.installState !== 'available'}
          onClick={onInstall}
        >
          Instalar
        </button>
      </div>
    </section>
  );
}

// A bar with the percentage while the archive's size is known; without it
// (and in the phases after the download) the bar has no value, and says so
// to assistive technology by leaving aria-valuenow out.
function InstallProgressBar({ progress }: { readonly progress: InstallProgress }) {
  const phase = phaseText(progress);
  const percent = progress.phase === 'downloading' ? percentReceived(progress) : null;
  const size = sizeText(progress);
  return (
    <div class="update-progress">
      <p class="update-phase">
        <span>{phase}</span>
        {size && <span class="update-size">{size}</span>}
      </p>
      <div
        class="update-bar"
        role="progressbar"
        aria-label="Progreso de la actualizacion"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent ?? undefined}
        aria-valuetext={size ? `${phase}, ${size}` : phase}
        data-indeterminate={percent === null ? 'true' : undefined}
      >
        <div
          class="update-bar-fill"
          style={percent === null ? undefined : { transform: `scaleX(${percent / 100})` }}
        />
      </div>
      {progress.stalled && (
        <p class="update-stall" role="status">
          {STALLED_MESSAGE}
        </p>
      )}
    </div>
  );
}

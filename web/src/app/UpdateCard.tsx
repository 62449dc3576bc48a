// The sidebar's update card: the latest known version (or the install
// state), the update message, and the "Buscar" and "Instalar" buttons.
// "Instalar" is enabled only while an update is available.
import { CloudDownload } from 'lucide-preact';
import type { UpdateState } from '../update/update-state';

export interface UpdateCardProps {
  readonly update: UpdateState;
  readonly onCheck: () => void;
  readonly onInstall: () => void;
}

export function UpdateCard({ update, onCheck, onInstall }: UpdateCardProps) {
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

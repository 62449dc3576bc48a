// The release-access block of the settings dialog: the token for the private
// release channel, typed only here and never shown again, and its own clear
// button. The pill that says whether a token is at hand sits in the dialog's
// action row (`ReleaseAccessPill`).
import { PlugZap, Trash2 } from '../components/icons';
import type { ReleaseAccess } from '../update/release-access';

export interface ReleaseAccessBlockProps {
  readonly releaseAccess: ReleaseAccess;
  readonly token: string;
  readonly busy: boolean;
  readonly onTokenChange: (token: string) => void;
  readonly onClear: () => void;
}

export function ReleaseAccessBlock(props: ReleaseAccessBlockProps) {
  return (
    <section class="settings-block release-access-block" aria-label="Updater privado GitHub">
      <header class="settings-block-head">
        <span class="settings-block-icon" aria-hidden="true">
          <PlugZap size={18} />
        </span>
        <div>
          <h3>Updater privado GitHub</h3>
          <p>
            Token local con acceso read-only al repo privado para buscar e instalar releases
            firmados.
          </p>
        </div>
      </header>
      <div class="settings-field">
        <label for="settings-release-token">Token GitHub release</label>
        <input
          id="settings-release-token"
          type="password"
          autocomplete="off"
          placeholder={
            props.releaseAccess.hasToken
              ? 'Token ya cargado; escribe uno nuevo para reemplazar'
              : 'Pega token con acceso al repo privado'
          }
          value={props.token}
          onInput={(event) => props.onTokenChange(event.currentTarget.value)}
        />
      </div>
      <button type="button" class="secondary-button" disabled={props.busy} onClick={props.onClear}>
        <Trash2 size={15} />
        Limpiar GitHub
      </button>
    </section>
  );
}

export function ReleaseAccessPill({ releaseAccess }: { readonly releaseAccess: ReleaseAccess }) {
  return releaseAccess.hasToken ? (
    <span class="state-pill green">Updater privado activo</span>
  ) : (
    <span class="state-pill amber">Updater privado sin token</span>
  );
}

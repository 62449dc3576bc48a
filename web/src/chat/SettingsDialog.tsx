// The settings sheet opened from the top bar. Entering a provider, a key or
// a release token arrives later; for now the sheet shows what the frame
// holds (provider and whether a key and a release token are at hand) and
// closes only through its own button. Nothing typed here is kept.
import { X } from 'lucide-preact';
import type { ReleaseAccess } from '../update/release-access';
import type { LlmRuntime } from './llm-runtime';

export interface SettingsDialogProps {
  readonly llmRuntime: LlmRuntime;
  readonly releaseAccess: ReleaseAccess;
  readonly onLlmRuntimeChange: (next: LlmRuntime) => void;
  readonly onReleaseAccessChange: (next: ReleaseAccess) => void;
  readonly onClose: () => void;
}

export function SettingsDialog({ llmRuntime, releaseAccess, onClose }: SettingsDialogProps) {
  return (
    <div class="settings-overlay" role="presentation">
      <aside class="settings-panel" aria-label="Ajustes Tavimek">
        <header class="overlay-head">
          <div>
            <span class="state-pill">Ajustes</span>
            <h2>Conexiones y llaves</h2>
          </div>
          <button type="button" class="round-control" aria-label="Cerrar ajustes" onClick={onClose}>
            <X size={18} />
          </button>
        </header>
        <section class="settings-block">
          <h3>API Key para LLM</h3>
          <p>{`Proveedor: ${llmRuntime.provider}`}</p>
          <span class={llmRuntime.hasApiKey ? 'state-pill green' : 'state-pill amber'}>
            {llmRuntime.hasApiKey ? 'LLM activo' : 'LLM sin llave'}
          </span>
        </section>
        <section class="settings-block">
          <h3>Updater privado GitHub</h3>
          <span class={releaseAccess.hasToken ? 'state-pill green' : 'state-pill amber'}>
            {releaseAccess.hasToken ? 'Updater privado activo' : 'Updater privado sin token'}
          </span>
        </section>
        <p class="settings-note">
          La captura de proveedor, llave y token llega en una próxima entrega.
        </p>
      </aside>
    </div>
  );
}

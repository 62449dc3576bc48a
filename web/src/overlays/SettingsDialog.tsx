// The settings sheet opened from the top bar ("Ajustes Tavimek"): the model
// provider with its key, the release access with its token, and the action
// row. It closes through its own button, and through Escape while no key or
// token is typed and not yet applied (a stray Escape must not lose a key
// being pasted; the close button still closes). Focus stays inside while it
// is open, starting at the provider, and returns to the opener when it
// closes. Keys and tokens
// are typed here and never shown again: their fields start empty at every
// opening and are emptied once saved.
import './settings-dialog.css';
import { X } from '../components/icons';
import { useRef } from 'preact/hooks';
import { useFocusTrap } from '../components/useFocusTrap';
import type { ReleaseAccess } from '../update/release-access';
import type { LlmRuntime } from '../chat/llm-runtime';
import { BASE_URL_PLACEHOLDER, PROVIDERS } from '../chat/providers';
import { ReleaseAccessBlock, ReleaseAccessPill } from './ReleaseAccessBlock';
import { useSettingsDialog } from './useSettingsDialog';

export interface SettingsDialogProps {
  readonly llmRuntime: LlmRuntime;
  readonly releaseAccess: ReleaseAccess;
  readonly onLlmRuntimeChange: (next: LlmRuntime) => void;
  readonly onReleaseAccessChange: (next: ReleaseAccess) => void;
  readonly onClose: () => void;
}

export function SettingsDialog(props: SettingsDialogProps) {
  const { llmRuntime, releaseAccess, onClose } = props;
  const dialog = useSettingsDialog(props);
  const { fields, set, busy } = dialog;
  const panel = useRef<HTMLElement>(null);
  const holdsTypedSecret = fields.apiKey !== '' || fields.token !== '';
  useFocusTrap(panel, {
    initial: '#settings-provider',
    onEscape: () => {
      if (!holdsTypedSecret) onClose();
    },
  });
  return (
    <div class="overlay-backdrop" role="presentation">
      <aside class="settings-panel" aria-label="Ajustes Tavimek" ref={panel}>
        <header class="overlay-head">
          <div>
            <span class="state-pill">Ajustes</span>
            <h2>Conexiones y llaves</h2>
          </div>
          <button type="button" class="round-control" aria-label="Cerrar ajustes" onClick={onClose}>
            <X size={18} />
          </button>
        </header>
        <form class="settings-form" onSubmit={dialog.apply}>
          <section class="settings-block" aria-label="API Key para LLM">
            <h3>API Key para LLM</h3>
            <p>OpenAI, Anthropic, Gemini, Mistral, Groq, OpenRouter, local, etc.</p>
            <div class="settings-field">
              <label for="settings-provider">Proveedor</label>
              <select
                id="settings-provider"
                value={fields.provider}
                onChange={(event) => set.provider(event.currentTarget.value)}
              >
                {PROVIDERS.map((entry) => (
                  <option key={entry.value} value={entry.value}>
                    {entry.label}
                  </option>
                ))}
              </select>
            </div>
            <div class="settings-field">
              <label for="settings-api-key">API Key</label>
              <input
                id="settings-api-key"
                type="password"
                autocomplete="off"
                placeholder={
                  llmRuntime.hasApiKey
                    ? 'Llave ya cargada; escribe una nueva para reemplazar'
                    : 'Pega la llave del proveedor'
                }
                value={fields.apiKey}
                onInput={(event) => set.apiKey(event.currentTarget.value)}
              />
            </div>
            <div class="settings-field">
              <label for="settings-model">Modelo</label>
              <input
                id="settings-model"
                type="text"
                placeholder="gpt-4.1, claude-sonnet-4, gemini-2.5-pro, etc."
                value={fields.model}
                onInput={(event) => set.model(event.currentTarget.value)}
              />
            </div>
            <div class="settings-field">
              <label for="settings-base-url">Base URL opcional</label>
              <input
                id="settings-base-url"
                type="text"
                placeholder={BASE_URL_PLACEHOLDER}
                value={fields.baseUrl}
                onInput={(event) => set.baseUrl(event.currentTarget.value)}
              />
            </div>
          </section>
          <ReleaseAccessBlock
            releaseAccess={releaseAccess}
            token={fields.token}
            busy={busy}
            onTokenChange={set.token}
            onClear={dialog.clearRelease}
          />
          <div class="settings-actions">
            {llmRuntime.hasApiKey ? (
              <span class="state-pill green">LLM activo</span>
            ) : (
              <span class="state-pill amber">LLM sin llave</span>
            )}
            <p class="settings-message" role="status">
              {dialog.message}
            </p>
            <ReleaseAccessPill releaseAccess={releaseAccess} />
            <button
              type="button"
              class="secondary-button"
              disabled={busy}
              onClick={dialog.clearLlm}
            >
              Limpiar
            </button>
            <button type="submit" class="primary-button" disabled={busy}>
              {busy ? 'Aplicando' : 'Aplicar / cargar'}
            </button>
          </div>
        </form>
        <section class="settings-note" aria-label="Modo de prueba controlada">
          <h3>Modo de prueba controlada</h3>
          <p>
            Si backend o token faltan, Tavimek responde con runtime local y lo marca como tal. Si
            configuras backend, las mismas superficies usan el adaptador real cuando responde.
          </p>
        </section>
      </aside>
    </div>
  );
}

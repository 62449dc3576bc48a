// State and actions of the settings dialog. The dialog is built afresh at
// every opening: provider, model and base address start from the frame's
// settings, the key and token fields start empty, and both records are
// refreshed from the host's secret store. Every new record is reported to
// the frame through the callbacks; nothing here throws.
//
// While an action runs the dialog is busy and its three action buttons are
// disabled. A refresh that was started before an action is dropped when it
// comes back, so it cannot undo what the action just stored.
import type { TargetedEvent } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { latestRun } from '../components/latest-run';
import type { ReleaseAccess } from '../update/release-access';
import {
  forgetReleaseAccess,
  refreshReleaseAccess,
  saveReleaseAccess,
} from '../update/release-access';
import type { LlmRuntime } from '../chat/llm-runtime';
import { KEYCHAIN_NOT_CLEARED } from '../identity/access-messages';
import {
  forgetLlmRuntime,
  LLM_RUNTIME_DEFAULTS,
  refreshLlmRuntime,
  saveLlmRuntime,
} from '../chat/llm-runtime';

export const SETTINGS_MESSAGES = Object.freeze({
  initial: 'Configura proveedor LLM para que el chat deje de sentirse desconectado.',
  savedWithKey: 'LLM activado. La llave queda oculta en runtime local.',
  savedWithoutKey: 'Proveedor guardado sin llave.',
  llmCleared: 'LLM local limpiado.',
  releaseCleared: 'Acceso GitHub privado limpiado.',
});

// A clearing message, and a word when the keychain kept the value: it may
// hand it back at the next opening or start.
function clearedMessage(message: string, keychainCleared: boolean): string {
  return keychainCleared ? message : `${message.replace(/\.$/, '')}; ${KEYCHAIN_NOT_CLEARED}.`;
}

export interface SettingsDialogCallbacks {
  readonly llmRuntime: LlmRuntime;
  readonly releaseAccess: ReleaseAccess;
  readonly onLlmRuntimeChange: (next: LlmRuntime) => void;
  readonly onReleaseAccessChange: (next: ReleaseAccess) => void;
}

export function useSettingsDialog(props: SettingsDialogCallbacks) {
  const [provider, setProvider] = useState(props.llmRuntime.provider);
  const [model, setModel] = useState(props.llmRuntime.model);
  const [baseUrl, setBaseUrl] = useState(props.llmRuntime.baseUrl);
  const [apiKey, setApiKey] = useState('');
  const [token, setToken] = useState('');
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string>(SETTINGS_MESSAGES.initial);

  // The newest callbacks, for answers that arrive after a re-render.
  const report = useRef(props);
  report.current = props;
  // An action makes the refreshes started before it stale. Not cancelled on
  // closing: a refresh that lands after the dialog closed still reaches the frame.
  const [refreshes] = useState(latestRun);
  const running = useRef(false);

  useEffect(() => {
    const fresh = refreshes.start();
    void refreshLlmRuntime().then((next) => fresh() && report.current.onLlmRuntimeChange(next));
    void refreshReleaseAccess().then(
      (next) => fresh() && report.current.onReleaseAccessChange(next),
    );
  }, [refreshes]);

  async function run(action: () => Promise<void>) {
    if (running.current) return;
    running.current = true;
    refreshes.cancel();
    setBusy(true);
    try {
      await action();
    } finally {
      running.current = false;
      setBusy(false);
    }
  }

  const apply = (event: TargetedEvent<HTMLFormElement, Event>) => {
    event.preventDefault();
    void run(async () => {
      const llm = await saveLlmRuntime({ apiKey, baseUrl, model, provider });
      const release = await saveReleaseAccess({ token });
      report.current.onLlmRuntimeChange(llm);
      report.current.onReleaseAccessChange(release);
      setApiKey('');
      setToken('');
      setMessage(
        llm.hasApiKey ? SETTINGS_MESSAGES.savedWithKey : SETTINGS_MESSAGES.savedWithoutKey,
      );
    });
  };

  const clearLlm = () =>
    void run(async () => {
      const { settings, keychainCleared } = await forgetLlmRuntime();
      report.current.onLlmRuntimeChange(settings);
      setApiKey('');
      setBaseUrl('');
      setModel('');
      setProvider(LLM_RUNTIME_DEFAULTS.provider);
      setMessage(clearedMessage(SETTINGS_MESSAGES.llmCleared, keychainCleared));
    });

  const clearRelease = () =>
    void run(async () => {
      const { access, keychainCleared } = await forgetReleaseAccess();
      report.current.onReleaseAccessChange(access);
      setToken('');
      setMessage(clearedMessage(SETTINGS_MESSAGES.releaseCleared, keychainCleared));
    });

  return {
    fields: { provider, model, baseUrl, apiKey, token },
    set: {
      provider: setProvider,
      model: setModel,
      baseUrl: setBaseUrl,
      apiKey: setApiKey,
      token: setToken,
    },
    busy,
    message,
    apply,
    clearLlm,
    clearRelease,
  };
}

export type SettingsDialogState = ReturnType<typeof useSettingsDialog>;

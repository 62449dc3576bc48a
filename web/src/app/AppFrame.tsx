// The one top-level component: the frame root with its data attributes, the
// shell window (top bar over sidebar and content canvas) and, after it, the
// alerts panel and the settings dialog while they are open. It builds the
// frame's store and provides it; every part below reads its own slice.
import { useRef } from 'preact/hooks';
import { AlertsPanel } from '../overlays/AlertsPanel';
import { SettingsDialog } from '../overlays/SettingsDialog';
import type { AlertItem, SampleDay } from '../sample-day';
import type { FrameServices } from './frame-services';
import { DEFAULT_SERVICES } from './frame-services';
import { FrameProvider, useFrameStore, useOverlays, useSettings } from './frame-store';
import { ModuleScreen } from './ModuleScreen';
import type { ScreenTable } from './screens';
import { preloadScreens, SCREENS } from './screens';
import { Sidebar } from './Sidebar';
import { StatusBlock } from './StatusBlock';
import { TopBar } from './TopBar';
import { useAfterFirstPaint } from '../components/useAfterFirstPaint';

export interface AppFrameProps {
  readonly day: SampleDay;
  /** Outside steps; tests hand in their own. */
  readonly services?: FrameServices;
  /** The screen of each route; tests hand in their own. */
  readonly screens?: ScreenTable;
  /** Fetches the screens that are not in the main script; run after the first paint. */
  readonly preload?: () => unknown;
}

export function AppFrame({
  day,
  services = DEFAULT_SERVICES,
  screens = SCREENS,
  preload = preloadScreens,
}: AppFrameProps) {
  const canvas = useRef<HTMLElement>(null);
  useAfterFirstPaint(preload);
  const store = useFrameStore(canvas, services);
  const { state, pilot } = store;
  const alerts = day.derived.alerts;
  return (
    <FrameProvider store={store}>
      <div
        class="app-frame"
        data-fixture-mode="true"
        data-pilot-tenant={pilot.selection.tenant.key}
        data-theme={state.chrome.theme}
        data-runtime-paused={String(state.chrome.paused)}
      >
        <div class="shell-window" aria-label="Tavimek shell visual canvas">
          <TopBar alertCount={alerts.length} />
          <div class="main-grid">
            <Sidebar>
              <StatusBlock fixedRows={day.displayModel.sideStatus} />
            </Sidebar>
            <main class="canvas-wrap" aria-label="Lienzo de contenido Tavimek" ref={canvas}>
              <ModuleScreen screens={screens} />
            </main>
          </div>
        </div>
        <Overlays alerts={alerts} />
      </div>
    </FrameProvider>
  );
}

function Overlays({ alerts }: { alerts: readonly AlertItem[] }) {
  const { alertsOpen, settingsOpen, setOpen } = useOverlays();
  const settings = useSettings();
  return (
    <>
      {alertsOpen && <AlertsPanel alerts={alerts} onClose={() => setOpen('alerts', false)} />}
      {settingsOpen && (
        <SettingsDialog
          llmRuntime={settings.llmRuntime}
          releaseAccess={settings.releaseAccess}
          onLlmRuntimeChange={settings.setLlmRuntime}
          onReleaseAccessChange={settings.setReleaseAccess}
          onClose={() => setOpen('settings', false)}
        />
      )}
    </>
  );
}

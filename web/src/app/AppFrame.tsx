// The one top-level component: the frame root with its data attributes, the
// shell window (top bar over sidebar and content canvas) and, after it, the
// alerts panel and the settings dialog while they are open.
import { useRef } from 'preact/hooks';
import { SettingsDialog } from '../overlays/SettingsDialog';
import type { SampleDay } from '../sample-day';
import { AlertsPanel } from '../overlays/AlertsPanel';
import { ModuleScreen } from './ModuleScreen';
import { Sidebar } from './Sidebar';
import { StatusBlock } from './StatusBlock';
import { TopBar } from './TopBar';
import type { FrameServices } from './useFrame';
import { DEFAULT_SERVICES, useFrame } from './useFrame';

export interface AppFrameProps {
  readonly day: SampleDay;
  /** Outside steps; tests hand in their own. */
  readonly services?: FrameServices;
}

export function AppFrame({ day, services = DEFAULT_SERVICES }: AppFrameProps) {
  const canvas = useRef<HTMLElement>(null);
  const frame = useFrame(canvas, services);
  const alerts = day.derived.alerts;
  return (
    <div
      class="app-frame"
      data-fixture-mode="true"
      data-pilot-tenant={frame.pilot.selection.tenant.key}
      data-theme={frame.theme}
      data-runtime-paused={String(frame.paused)}
    >
      <div class="shell-window" aria-label="Tavimek shell visual canvas">
        <TopBar
          pilot={frame.pilot}
          theme={frame.theme}
          paused={frame.paused}
          alertCount={alerts.length}
          onToggleTheme={frame.toggleTheme}
          onOpenAlerts={() => frame.setAlertsOpen(true)}
          onOpenSettings={() => frame.setSettingsOpen(true)}
          onTogglePaused={frame.togglePaused}
        />
        <div class="main-grid">
          <Sidebar route={frame.route} onNavigate={frame.navigate}>
            <StatusBlock
              pilot={frame.pilot}
              llmRuntime={frame.llmRuntime}
              update={frame.update}
              paused={frame.paused}
              fixedRows={day.displayModel.sideStatus}
              onCheckUpdate={frame.checkUpdate}
              onInstallUpdate={frame.installUpdate}
            />
          </Sidebar>
          <main class="canvas-wrap" aria-label="Lienzo de contenido Tavimek" ref={canvas}>
            <ModuleScreen frame={frame} />
          </main>
        </div>
      </div>
      {frame.alertsOpen && (
        <AlertsPanel alerts={alerts} onClose={() => frame.setAlertsOpen(false)} />
      )}
      {frame.settingsOpen && (
        <SettingsDialog
          llmRuntime={frame.llmRuntime}
          releaseAccess={frame.releaseAccess}
          onLlmRuntimeChange={frame.setLlmRuntime}
          onReleaseAccessChange={frame.setReleaseAccess}
          onClose={() => frame.setSettingsOpen(false)}
        />
      )}
    </div>
  );
}

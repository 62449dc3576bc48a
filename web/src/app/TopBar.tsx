// The dark top bar: brand lockup, pilot tenant control and the actions
// (theme toggle, alerts, settings, stop). The toggle and the alerts button
// keep one fixed accessible name ("Cambiar tema", "Alertas"), which clients
// and automation call them by; what they show beside it (the theme word, the
// alert count) changes, so it is their description rather than their name.
import { SlidersHorizontal } from '../components/icons';
import { TriangleAlert } from '../components/icons';
import { LogoMark } from '../components/LogoMark';
import { useChrome, useOverlays, usePilotControls } from './frame-store';

export function TopBar({ alertCount }: { readonly alertCount: number }) {
  const pilot = usePilotControls();
  const { theme, paused, toggleTheme, togglePaused } = useChrome();
  const { setOpen } = useOverlays();
  const tenant = pilot.selection.tenant;
  const themeWord = theme === 'day' ? 'Day' : 'Night';
  return (
    <header class="topbar" aria-label="Barra superior Tavimek">
      <div class="brand-lockup">
        <LogoMark class="brand-mark" />
        <div class="brand-text">
          <strong class="brand-name">Tavimek</strong>
          <span class="brand-subtitle">Workspace Command Surface</span>
        </div>
      </div>

      <label class="tenant-control pilot-tenant-control">
        <span class="tenant-caption">Tenant piloto</span>
        <select
          aria-label="Tenant piloto"
          value={tenant.key}
          onChange={(event) => pilot.selectTenant(event.currentTarget.value)}
        >
          {pilot.tenants.map((entry, index) => (
            <option key={`${index}:${entry.key}`} value={entry.key}>
              {entry.name}
            </option>
          ))}
        </select>
        <small class="tenant-state">{tenant.sourceState.toUpperCase()}</small>
      </label>

      <div class="topbar-actions">
        <button
          type="button"
          class={`mode-toggle ${theme}`}
          aria-label="Cambiar tema"
          aria-describedby="topbar-theme-word"
          onClick={toggleTheme}
        >
          <span class="mode-track" aria-hidden="true">
            <span class="mode-knob" />
          </span>
          <span class="mode-word" id="topbar-theme-word">
            {themeWord}
          </span>
        </button>
        <button
          type="button"
          class="round-control"
          aria-label="Alertas"
          aria-describedby="topbar-alert-count"
          onClick={() => setOpen('alerts', true)}
        >
          <TriangleAlert size={18} />
          {/* Hidden from the tree as content; read once, as the description. */}
          <span class="round-badge" id="topbar-alert-count" aria-hidden="true">
            {alertCount}
          </span>
        </button>
        <button
          type="button"
          class="round-control"
          aria-label="Ajustes"
          onClick={() => setOpen('settings', true)}
        >
          <SlidersHorizontal size={18} />
        </button>
        <button
          type="button"
          class={paused ? 'stop-button is-paused' : 'stop-button'}
          aria-pressed={paused}
          onClick={togglePaused}
        >
          {paused ? 'REANUDAR' : 'PARAR'}
        </button>
      </div>
    </header>
  );
}

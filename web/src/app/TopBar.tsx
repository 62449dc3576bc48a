// The dark top bar: brand lockup, pilot tenant control and the actions
// (theme toggle, alerts, settings, stop). A button's accessible name holds
// the text it shows (the theme word, the alert count), so voice control can
// call it by what is on screen.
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
          aria-label={`Cambiar tema: ${themeWord}`}
          onClick={toggleTheme}
        >
          <span class="mode-track" aria-hidden="true">
            <span class="mode-knob" />
          </span>
          <span class="mode-word">{themeWord}</span>
        </button>
        <button
          type="button"
          class="round-control"
          aria-label={`Alertas ${alertCount}`}
          onClick={() => setOpen('alerts', true)}
        >
          <TriangleAlert size={18} />
          <span class="round-badge" aria-hidden="true">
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

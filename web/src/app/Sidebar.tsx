// The dark sidebar: title, the nine modules and the operating status block.
// Each entry is named by its visible label alone ("Field Core"), so what a
// user reads is what a screen reader or voice control calls it; the small
// detail under it is read as the entry's description instead.
import type { ComponentChildren } from 'preact';
import { markNextPaint } from '../latency-marks';
import { useNavigation } from './frame-store';
import { MODULES } from './modules';

export function Sidebar({ children }: { readonly children?: ComponentChildren }) {
  const { route, navigate } = useNavigation();
  return (
    <nav class="sidebar" aria-label="Navegacion Tavimek">
      <p class="rail-title">Tavimek Workspace</p>
      <ul class="nav-list">
        {MODULES.map(({ key, label, detail, icon: Icon }) => (
          <li key={key}>
            <button
              type="button"
              class={key === route ? 'nav-item active' : 'nav-item'}
              aria-describedby={`nav-detail-${key}`}
              aria-current={key === route ? 'page' : undefined}
              onClick={(event) => {
                // A click on the entry shown already renders nothing to time.
                if (key !== route) markNextPaint(`module-switch:${key}`, event);
                navigate(key);
              }}
            >
              <span class="nav-icon">
                <Icon size={17} />
              </span>
              <span class="nav-text">
                <strong class="nav-label">{label}</strong>
                <small class="nav-detail" id={`nav-detail-${key}`} aria-hidden="true">
                  {detail}
                </small>
              </span>
            </button>
          </li>
        ))}
      </ul>
      {children}
    </nav>
  );
}

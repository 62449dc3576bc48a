// The Bitácora: the audit module. Three views kept apart (field checks, the
// HR dossier and AI reports); switching between them is the screen's only
// behaviour, and the view returns to "checks" each time the module is shown.
import { BookOpenText, Search } from '../../components/icons';
import { useState } from 'preact/hooks';
import { ActionButton } from '../../components/ActionButton';
import { ModuleBar } from '../../components/ModuleBar';
import { tabListKeyDown, tabStop } from '../../components/tab-list';
import { fixedAdapterStatus, SourceStatusStrip } from '../../status';
import { ChecksView, ReportsView, XrayView } from './LogViews';
import type { LogModel, LogView } from './log-data';
import { LOG_VIEWS, logModel } from './log-data';

const VIEWS = { checks: ChecksView, xray: XrayView, reports: ReportsView } as const;

export function LogScreen({ model = logModel() }: { model?: LogModel }) {
  const [view, setView] = useState<LogView>('checks');
  const View = VIEWS[view];
  return (
    <section class="page-surface log-surface mockup-page" aria-label="Bitácora">
      <ModuleBar
        context="Auditoría"
        name="Bitácora"
        icon={BookOpenText}
        chips={[...model.shortLabels, 'Expediente RH', 'Human Gate']}
      >
        <ActionButton label="Buscar expediente" icon={Search} />
        <ActionButton label="Exportar" />
      </ModuleBar>
      <SourceStatusStrip status={fixedAdapterStatus('log')} />
      <div class="log-mode-tabs">
        <div
          class="log-tab-list"
          role="tablist"
          aria-label="Vistas de Bitácora"
          onKeyDown={tabListKeyDown(
            LOG_VIEWS.map(([key]) => key),
            setView,
          )}
        >
          {LOG_VIEWS.map(([key, label]) => (
            <button
              key={key}
              type="button"
              role="tab"
              class={key === view ? 'active' : undefined}
              aria-selected={key === view}
              tabIndex={tabStop(key === view)}
              onClick={() => setView(key)}
            >
              {label}
            </button>
          ))}
        </div>
        <button type="button" class="date-button">
          Hoy · 08-jun
        </button>
      </div>
      <View model={model} />
    </section>
  );
}

// Workspace until its boards arrive: the tab bar (the active tab belongs to
// the frame and survives navigation) heads the screen, then the workspace
// status strip and the placeholder notice.
import { ClipboardCheck } from 'lucide-preact';
import { ModulePlaceholder } from '../placeholder/ModulePlaceholder';
import { fixedAdapterStatus } from '../../status';

export const WORKSPACE_TABS = [
  { key: 'general', label: 'Plan general' },
  { key: 'supervision', label: 'Supervisión' },
  { key: 'today', label: 'Mi plan del día' },
  { key: 'history', label: 'Mi resultado histórico' },
  { key: 'tomorrow', label: 'Mis planes de mañana' },
  { key: 'goals', label: 'Mis metas' },
] as const;

export interface WorkspaceScreenProps {
  readonly activeTab: string;
  readonly onTabChange: (key: string) => void;
}

export function WorkspaceScreen({ activeTab, onTabChange }: WorkspaceScreenProps) {
  return (
    <ModulePlaceholder
      name="Workspace"
      context="Plan de trabajo"
      icon={ClipboardCheck}
      status={fixedAdapterStatus('workspace')}
      surface="workspace-ostrel-surface"
      header={
        <div class="workspace-source-tabs" role="tablist" aria-label="Vistas Workspace">
          {WORKSPACE_TABS.map((tab) => (
            <button
              key={tab.key}
              type="button"
              role="tab"
              class={tab.key === activeTab ? 'active' : undefined}
              aria-selected={tab.key === activeTab}
              onClick={() => onTabChange(tab.key)}
            >
              {tab.label}
            </button>
          ))}
        </div>
      }
    />
  );
}

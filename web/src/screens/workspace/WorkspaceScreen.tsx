// The Workspace: the tab bar (the active tab belongs to the frame and
// survives navigation), the workspace status strip, the active tab's view and
// the goal dialog. The dialog flag is the screen's only state, so the dialog
// is closed whenever the module is shown anew. A mock-up over the sample
// plan: apart from the tabs and the dialog's two openers, nothing acts.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { tabListKeyDown, tabStop } from '../../components/tab-list';
import { fixedAdapterStatus, SourceStatusStrip } from '../../status';
import { GoalDialog } from './GoalDialog';
import { GeneralView, HistoryView, TodayView, TomorrowView } from './PlanViews';
import { GoalsView, SupervisionView } from './TeamViews';
import { ControlCard } from './WorkspaceBlocks';
import type { WorkspaceTab } from './workspace-data';
import { VIEW_HEADS, WORKSPACE_TABS, workspaceTabOf } from './workspace-data';

export { WORKSPACE_TABS };

export interface WorkspaceScreenProps {
  readonly activeTab: string;
  readonly onTabChange: (key: string) => void;
}

function viewOf(tab: WorkspaceTab, openGoal: () => void): JSX.Element {
  switch (tab) {
    case 'general':
      return <GeneralView onCreate={openGoal} />;
    case 'supervision':
      return <SupervisionView />;
    case 'today':
      return <TodayView />;
    case 'history':
      return <HistoryView />;
    case 'tomorrow':
      return <TomorrowView />;
    case 'goals':
      return <GoalsView />;
  }
}

export function WorkspaceScreen({ activeTab, onTabChange }: WorkspaceScreenProps) {
  const [goalOpen, setGoalOpen] = useState(false);
  const tab = workspaceTabOf(activeTab);
  const openGoal = () => setGoalOpen(true);
  return (
    <section class="workspace-ostrel-surface" aria-label="Workspace">
      {/* The screen's title for the heading outline; the tab bar shows it. */}
      <h1 class="visually-hidden">Workspace</h1>
      <div class="workspace-source-tabs">
        {/* The tab list holds the tabs only; "Crear meta + actividad" sits
            beside it in the same row, as a plain button. */}
        <div
          class="workspace-tab-list"
          role="tablist"
          aria-label="Vistas Workspace"
          onKeyDown={tabListKeyDown(
            WORKSPACE_TABS.map((entry) => entry.key),
            onTabChange,
          )}
        >
          {WORKSPACE_TABS.map((entry) => (
            <button
              key={entry.key}
              type="button"
              role="tab"
              class={entry.key === tab ? 'active' : undefined}
              aria-selected={entry.key === tab}
              tabIndex={tabStop(entry.key === tab)}
              aria-controls="workspace-view"
              onClick={() => onTabChange(entry.key)}
            >
              {entry.label}
            </button>
          ))}
        </div>
        <button type="button" class="create-tab" onClick={openGoal}>
          Crear meta + actividad
        </button>
      </div>
      <SourceStatusStrip status={fixedAdapterStatus('workspace')} />
      <div
        id="workspace-view"
        class="workspace-view"
        role="tabpanel"
        aria-label={VIEW_HEADS[tab].title}
      >
        <ControlCard head={VIEW_HEADS[tab]} />
        {viewOf(tab, openGoal)}
      </div>
      {goalOpen && <GoalDialog onClose={() => setGoalOpen(false)} />}
    </section>
  );
}

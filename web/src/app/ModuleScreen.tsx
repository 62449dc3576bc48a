// The screen of the current route. A screen is mounted when its route
// becomes current and unmounted when it changes, so its own state starts
// fresh each time it is opened.
import { ChatScreen } from '../chat/ChatScreen';
import { WelcomeScreen } from '../identity/WelcomeScreen';
import { LienzoPanel } from '../overlays/LienzoPanel';
import { FieldCoreScreen } from '../screens/field-core/FieldCoreScreen';
import { LogScreen } from '../screens/log/LogScreen';
import { EvaluationScreen } from '../screens/evaluation/EvaluationScreen';
import { ManagerScreen } from '../screens/manager/ManagerScreen';
import { ScenariosScreen } from '../screens/scenarios/ScenariosScreen';
import { WorkspaceScreen } from '../screens/workspace/WorkspaceScreen';
import type { Frame } from './useFrame';

export function ModuleScreen({ frame }: { frame: Frame }) {
  const { route, chat } = frame;
  switch (route) {
    case 'welcome':
      return (
        <WelcomeScreen
          defaultTenantId={frame.pilot.selection.tenantId}
          onOpenChat={frame.openChatWith}
          onOpenManager={() => frame.navigate('manager')}
          onOpenWorkspace={() => frame.navigate('workspace')}
        />
      );
    case 'chat':
      return (
        <ChatScreen
          turns={chat.entries}
          adapterStatus={chat.status}
          draft={chat.draft}
          disabled={frame.paused}
          onDraftChange={chat.setDraft}
          onPrompt={chat.setDraft}
          onReset={chat.reset}
          onSubmit={chat.submit}
        />
      );
    case 'workspace':
      return <WorkspaceScreen activeTab={frame.workspaceTab} onTabChange={frame.setWorkspaceTab} />;
    case 'canvas':
      return <LienzoPanel />;
    case 'field':
      return <FieldCoreScreen />;
    case 'log':
      return <LogScreen />;
    case 'evidence':
      return <ScenariosScreen />;
    case 'manager':
      return <ManagerScreen />;
    case 'evaluation':
      return <EvaluationScreen />;
    default:
      return assertNever(route);
  }
}

function assertNever(value: never): never {
  throw new Error(`unknown_route:${String(value)}`);
}

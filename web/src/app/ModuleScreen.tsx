// The screen of the current route. A screen is mounted when its route
// becomes current and unmounted when it changes, so its own state starts
// fresh each time it is opened.
import { ChatScreen } from '../screens/chat/ChatScreen';
import { WelcomeScreen } from '../screens/welcome/WelcomeScreen';
import { LienzoPanel } from '../screens/lienzo/LienzoPanel';
import { FieldCoreScreen } from '../screens/field-core/FieldCoreScreen';
import { LogScreen } from '../screens/log/LogScreen';
import { EvaluationScreen } from '../screens/evaluation/EvaluationScreen';
import { RezeraScreen } from '../screens/rezera/RezeraScreen';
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
          onOpenRezera={() => frame.navigate('rezera')}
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
    case 'lienzo':
      return <LienzoPanel />;
    case 'field':
      return <FieldCoreScreen />;
    case 'log':
      return <LogScreen />;
    case 'scenarios':
      return <ScenariosScreen />;
    case 'rezera':
      return <RezeraScreen />;
    case 'evaluation':
      return <EvaluationScreen />;
    default:
      return assertNever(route);
  }
}

function assertNever(value: never): never {
  throw new Error(`unknown_route:${String(value)}`);
}

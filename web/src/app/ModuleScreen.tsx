// The screen of the current route. A screen is mounted when its route
// becomes current and unmounted when it changes, so its own state starts
// fresh each time it is opened.
import { ChatScreen } from '../chat/ChatScreen';
import { WelcomeScreen } from '../identity/WelcomeScreen';
import { LienzoPanel } from '../overlays/LienzoPanel';
import { ModulePlaceholder } from '../screens/placeholder/ModulePlaceholder';
import { WorkspaceScreen } from '../screens/workspace/WorkspaceScreen';
import type { AdapterSurface } from '../status';
import { fixedAdapterStatus } from '../status';
import { moduleOf } from './modules';
import type { ModuleKey } from './routes';
import type { Frame } from './useFrame';

// The modules whose screens are still placeholders, with their status surface.
const PLACEHOLDER_SURFACES = {
  evidence: 'scenarios',
  field: 'field',
  log: 'log',
  manager: 'manager',
  evaluation: 'evaluation',
} as const satisfies Partial<Record<ModuleKey, AdapterSurface>>;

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
    case 'evidence':
    case 'field':
    case 'log':
    case 'manager':
    case 'evaluation': {
      const entry = moduleOf(route);
      return (
        <ModulePlaceholder
          key={route}
          name={entry.label}
          context={entry.detail}
          icon={entry.icon}
          status={fixedAdapterStatus(PLACEHOLDER_SURFACES[route])}
        />
      );
    }
    default:
      return assertNever(route);
  }
}

function assertNever(value: never): never {
  throw new Error(`unknown_route:${String(value)}`);
}

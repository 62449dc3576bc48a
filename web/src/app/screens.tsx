// The nine screens, one per route. Screens that need frame state get it
// here, each from the slice it needs; the rest take nothing. The frame reads
// this table (tests may hand in their own, to put a failing screen in place).
import type { ComponentType } from 'preact';
import { ChatScreen } from '../screens/chat/ChatScreen';
import { EvaluationScreen } from '../screens/evaluation/EvaluationScreen';
import { FieldCoreScreen } from '../screens/field-core/FieldCoreScreen';
import { LienzoPanel } from '../screens/lienzo/LienzoPanel';
import { LogScreen } from '../screens/log/LogScreen';
import { RezeraScreen } from '../screens/rezera/RezeraScreen';
import { ScenariosScreen } from '../screens/scenarios/ScenariosScreen';
import { WelcomeScreen } from '../screens/welcome/WelcomeScreen';
import { WorkspaceScreen } from '../screens/workspace/WorkspaceScreen';
import { useChat, useNavigation, usePilotControls, useWorkspaceTab } from './frame-store';
import type { ModuleKey } from './routes';

export type ScreenTable = Readonly<Record<ModuleKey, ComponentType>>;

function WelcomeRoute() {
  const { navigate } = useNavigation();
  const { openWith } = useChat();
  return (
    <WelcomeScreen
      defaultTenantId={usePilotControls().selection.tenantId}
      onOpenChat={openWith}
      onOpenRezera={() => navigate('rezera')}
      onOpenWorkspace={() => navigate('workspace')}
    />
  );
}

function ChatRoute() {
  const chat = useChat();
  return (
    <ChatScreen
      turns={chat.entries}
      adapterStatus={chat.status}
      draft={chat.draft}
      disabled={chat.paused}
      onDraftChange={chat.setDraft}
      onPrompt={chat.setDraft}
      onReset={chat.reset}
      onSubmit={chat.submit}
    />
  );
}

function WorkspaceRoute() {
  const { tab, setTab } = useWorkspaceTab();
  return <WorkspaceScreen activeTab={tab} onTabChange={setTab} />;
}

export const SCREENS: ScreenTable = Object.freeze({
  welcome: WelcomeRoute,
  chat: ChatRoute,
  // Each of these reads the sample day's records by default.
  scenarios: () => <ScenariosScreen />,
  field: () => <FieldCoreScreen />,
  workspace: WorkspaceRoute,
  lienzo: () => <LienzoPanel />,
  log: () => <LogScreen />,
  rezera: () => <RezeraScreen />,
  evaluation: () => <EvaluationScreen />,
});

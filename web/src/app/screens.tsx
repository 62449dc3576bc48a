// The nine screens, one per route. Screens that need frame state get it
// here, each from the slice it needs; the rest take nothing. The frame reads
// this table (tests may hand in their own, to put a failing screen in place).
//
// Welcome, the start screen, is part of the main script; the other eight
// share one chunk (lazy-screens.ts, drawn through lazy-screen.tsx), fetched
// after the first paint.
//
// The lazy screens' stylesheets are imported here rather than by the screens,
// in the order they had when every screen was in the main script: the one
// stylesheet (vite.config.ts) then holds every rule at the first paint, in
// the same cascade. (A stylesheet imported from a lazy chunk lands in it at
// an order that depends on how the chunks are rendered.)
import '../screens/chat/chat.css';
import '../screens/evaluation/evaluation.css';
import '../screens/field-core/field-core.css';
import '../screens/lienzo/lienzo.css';
import '../screens/log/log.css';
import '../screens/rezera/rezera.css';
import '../screens/scenarios/scenarios.css';
import type { ComponentType } from 'preact';
import { WelcomeScreen } from '../screens/welcome/WelcomeScreen';
import '../screens/workspace/workspace.css';
import '../screens/workspace/goal-dialog.css';
import { useChat, useNavigation, usePilotControls, useWorkspaceTab } from './frame-store';
import { lazyScreen } from './lazy-screen';
import type { ModuleKey } from './routes';

export type ScreenTable = Readonly<Record<ModuleKey, ComponentType>>;

// One chunk for all of them (lazy-screens.ts): fetched once, and shared.
const later = () => import('./lazy-screens');
const Chat = lazyScreen(() => later().then((m) => m.ChatScreen));
const Scenarios = lazyScreen(() => later().then((m) => m.ScenariosScreen));
const FieldCore = lazyScreen(() => later().then((m) => m.FieldCoreScreen));
const Workspace = lazyScreen(() => later().then((m) => m.WorkspaceScreen));
const Lienzo = lazyScreen(() => later().then((m) => m.LienzoPanel));
const Log = lazyScreen(() => later().then((m) => m.LogScreen));
const Rezera = lazyScreen(() => later().then((m) => m.RezeraScreen));
const Evaluation = lazyScreen(() => later().then((m) => m.EvaluationScreen));

const LAZY = [Chat, Scenarios, FieldCore, Workspace, Lienzo, Log, Rezera, Evaluation];

/**
 * Fetches every screen chunk, one after another so that the fetches never
 * crowd the start screen; never rejects (a screen whose chunk failed shows
 * its error card when opened, and fetches again then).
 */
export async function preloadScreens(): Promise<void> {
  for (const screen of LAZY) await screen.preload().catch(() => undefined);
}

function WelcomeRoute() {
  const { navigate } = useNavigation();
  const { openWith } = useChat();
  return (
    <WelcomeScreen
      defaultTenantId={usePilotControls().selection.tenantId}
      onOpenChat={openWith}
      onOpenRezera={() => navigate('manager')}
      onOpenWorkspace={() => navigate('workspace')}
    />
  );
}

function ChatRoute() {
  const chat = useChat();
  return (
    <Chat.Screen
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
  return <Workspace.Screen activeTab={tab} onTabChange={setTab} />;
}

export const SCREENS: ScreenTable = Object.freeze({
  welcome: WelcomeRoute,
  chat: ChatRoute,
  // Each of these reads the sample day's records by default.
  evidence: () => <Scenarios.Screen />,
  field: () => <FieldCore.Screen />,
  workspace: WorkspaceRoute,
  canvas: () => <Lienzo.Screen />,
  log: () => <Log.Screen />,
  manager: () => <Rezera.Screen />,
  evaluation: () => <Evaluation.Screen />,
});

// Everything the frame keeps for as long as the page lives, and the handlers
// that change it: route, theme, pilot tenant, runtime pause, chat, Workspace
// tab, overlays, LLM runtime settings, release access and update state.
// Only the pilot choice, the local projects and the three settings records
// are stored; everything else starts afresh on each load.
//
// The outside steps (session probe, turn routing, running version, update
// check and install) come in as `FrameServices`, so tests can hand in their own.
import type { RefObject } from 'preact';
import { useCallback, useMemo, useRef, useState } from 'preact/hooks';
import type { LlmRuntime } from '../chat/llm-runtime';
import { loadLlmRuntime } from '../chat/llm-runtime';
import { routeTurn } from '../chat/route-turn';
import type { ChatEntry, RouteTurn } from '../chat/turn';
import type { AdapterStatus } from '../status';
import { fixedAdapterStatus } from '../status';
import type { ReleaseAccess } from '../update/release-access';
import { loadReleaseAccess } from '../update/release-access';
import type { CheckForUpdates, InstallUpdate } from '../update/update-flow';
import { checkForUpdates, installUpdate } from '../update/update-flow';
import { runningVersion } from '../update/running-version';
import type { SessionRequest } from './session-probe';
import { createSessionProbe, requestSession } from './session-probe';
import { submitTurn } from './submit-turn';
import { usePilot } from './usePilot';
import { useRoute } from './useRoute';
import { useUpdate } from './useUpdate';

export type Theme = 'day' | 'night';

export interface FrameServices {
  readonly requestSession: SessionRequest;
  readonly routeTurn: RouteTurn;
  readonly runningVersion: () => Promise<string>;
  readonly checkForUpdates: CheckForUpdates;
  readonly installUpdate: InstallUpdate;
}

export const DEFAULT_SERVICES: FrameServices = {
  requestSession,
  routeTurn,
  runningVersion,
  checkForUpdates,
  installUpdate,
};

export function useFrame(canvas: RefObject<HTMLElement | null>, services: FrameServices) {
  const { route, navigate } = useRoute(canvas);
  const probe = useMemo(() => createSessionProbe(services.requestSession), [services]);
  const pilot = usePilot(probe);
  const update = useUpdate(services);

  const [theme, setTheme] = useState<Theme>('day');
  const [paused, setPaused] = useState(false);
  const [workspaceTab, setWorkspaceTab] = useState('general');
  const [alertsOpen, setAlertsOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [llmRuntime, setLlmRuntime] = useState<LlmRuntime>(loadLlmRuntime);
  const [releaseAccess, setReleaseAccess] = useState<ReleaseAccess>(loadReleaseAccess);

  const [draft, setDraft] = useState('');
  const [entries, setEntries] = useState<readonly ChatEntry[]>([]);
  const [chatStatus, setChatStatus] = useState<AdapterStatus>(() => fixedAdapterStatus('chat'));

  // Handlers that run after an await read the newest values from here.
  const latest = useRef({ paused, draft, llmRuntime });
  latest.current = { paused, draft, llmRuntime };

  const submitChat = useCallback(
    (event?: Event) => {
      event?.preventDefault();
      const { paused, draft, llmRuntime } = latest.current;
      void submitTurn(
        { paused, draft, llmRuntime },
        {
          setStatus: setChatStatus,
          append: (pair) => setEntries((list) => [...list, ...pair]),
          updateDraft: setDraft,
        },
        services.routeTurn,
      );
    },
    [services],
  );

  const openChatWith = useCallback(
    (text: string) => {
      setDraft(text);
      navigate('chat');
    },
    [navigate],
  );

  const resetChat = useCallback(() => {
    setEntries([]);
    setDraft('');
  }, []);

  return {
    route,
    navigate,
    pilot,
    theme,
    toggleTheme: useCallback(() => setTheme((t) => (t === 'day' ? 'night' : 'day')), []),
    paused,
    togglePaused: useCallback(() => setPaused((p) => !p), []),
    workspaceTab,
    setWorkspaceTab,
    alertsOpen,
    setAlertsOpen,
    settingsOpen,
    setSettingsOpen,
    llmRuntime,
    setLlmRuntime,
    releaseAccess,
    setReleaseAccess,
    update: update.update,
    checkUpdate: update.check,
    installUpdate: update.install,
    chat: { draft, setDraft, entries, status: chatStatus, submit: submitChat, reset: resetChat },
    openChatWith,
  };
}

export type Frame = ReturnType<typeof useFrame>;

// The frame's store: the reducer's state, its dispatch and the frame's own
// hooks (route sync, pilot, update steps), handed down through one context.
// Screens and frame parts read it through the small hooks below, each giving
// one slice and the actions that change it.
//
// Handlers that run after an await, or that are kept across renders, read
// the newest state through `current()`: the chat submit reads draft, pause
// and runtime at the moment it is called, never those of an older render.
import { createContext } from 'preact';
import type { ComponentChildren, RefObject } from 'preact';
import { useCallback, useContext, useMemo, useReducer, useRef } from 'preact/hooks';
import type { LlmRuntime } from '../chat/llm-runtime';
import type { InstallProgress } from '../update/install-progress';
import type { ReleaseAccess } from '../update/release-access';
import type { UpdateState } from '../update/update-state';
import type { FrameServices } from './frame-services';
import type { FrameAction, FrameState, Overlay } from './frame-state';
import { frameReducer, initialFrameState } from './frame-state';
import type { ModuleKey } from './routes';
import { createSessionProbe } from './session-probe';
import { submitTurn } from './submit-turn';
import type { PilotControls } from './usePilot';
import { usePilot } from './usePilot';
import { navigateTo, useRouteSync } from './useRoute';
import { useUpdate } from './useUpdate';

export interface FrameStore {
  readonly state: FrameState;
  readonly dispatch: (action: FrameAction) => void;
  /** The newest state, whatever render the caller was made in. */
  readonly current: () => FrameState;
  readonly services: FrameServices;
  readonly pilot: PilotControls;
  readonly updateSteps: { readonly check: () => void; readonly install: () => void };
  /** How far a running installation has got; never stored. */
  readonly updateProgress: InstallProgress | null;
}

// The context carries a box that never changes, holding the newest store:
// the frame re-renders its whole tree on every change anyway, so every part
// reads the newest store in that one top-down pass. With the store itself as
// the context value (which queues a second render of every reader), keys
// typed fast into the chat composer in the real window were lost.
const FrameContext = createContext<{ readonly current: FrameStore } | null>(null);

/** Builds the store; the frame calls it once and provides it with `FrameProvider`. */
export function useFrameStore(
  canvas: RefObject<HTMLElement | null>,
  services: FrameServices,
): FrameStore {
  const [state, dispatch] = useReducer(frameReducer, undefined, () => initialFrameState());
  const latest = useRef(state);
  latest.current = state;
  const current = useCallback(() => latest.current, []);

  useRouteSync(canvas, state.route, dispatch);
  const probe = useMemo(() => createSessionProbe(services.requestSession), [services]);
  const pilot = usePilot(probe);
  const setUpdate = useCallback((update: UpdateState) => dispatch({ type: 'update', update }), []);
  const { check, install, progress: updateProgress } = useUpdate(services, state.update, setUpdate);
  const updateSteps = useMemo(() => ({ check, install }), [check, install]);

  return useMemo(
    () => ({ state, dispatch, current, services, pilot, updateSteps, updateProgress }),
    [state, current, services, pilot, updateSteps, updateProgress],
  );
}

export function FrameProvider({
  store,
  children,
}: {
  store: FrameStore;
  children: ComponentChildren;
}) {
  const box = useRef(store);
  box.current = store;
  return <FrameContext.Provider value={box}>{children}</FrameContext.Provider>;
}

function useStore(): FrameStore {
  const box = useContext(FrameContext);
  // Only the frame renders its parts, always inside the provider.
  if (!box) throw new Error('frame_store_missing');
  return box.current;
}

export function useNavigation() {
  const { state, dispatch } = useStore();
  const navigate = useCallback((key: ModuleKey) => navigateTo(dispatch, key), [dispatch]);
  return { route: state.route, navigate };
}

export function useChrome() {
  const { state, dispatch } = useStore();
  return {
    ...state.chrome,
    toggleTheme: useCallback(() => dispatch({ type: 'toggle-theme' }), [dispatch]),
    togglePaused: useCallback(() => dispatch({ type: 'toggle-pause' }), [dispatch]),
  };
}

export function useOverlays() {
  const { state, dispatch } = useStore();
  const setOpen = useCallback(
    (overlay: Overlay, open: boolean) => dispatch({ type: 'overlay', overlay, open }),
    [dispatch],
  );
  return { ...state.overlays, setOpen };
}

export function useChat() {
  const { state, dispatch, current, services } = useStore();

  const setDraft = useCallback(
    (draft: string) => dispatch({ type: 'chat/draft', draft }),
    [dispatch],
  );

  const submit = useCallback(
    (event?: Event) => {
      event?.preventDefault();
      const { chrome, chat, settings } = current();
      void submitTurn(
        { paused: chrome.paused, draft: chat.draft, llmRuntime: settings.llmRuntime },
        {
          setStatus: (status) => dispatch({ type: 'chat/status', status }),
          append: (entries) => dispatch({ type: 'chat/append', entries }),
          updateDraft: (edit) => dispatch({ type: 'chat/edit-draft', edit }),
        },
        services.routeTurn,
      );
    },
    [current, dispatch, services],
  );

  const reset = useCallback(() => dispatch({ type: 'chat/reset' }), [dispatch]);

  /** Puts `text` in the composer and opens the chat. */
  const openWith = useCallback(
    (text: string) => {
      dispatch({ type: 'chat/draft', draft: text });
      navigateTo(dispatch, 'chat');
    },
    [dispatch],
  );

  return { ...state.chat, paused: state.chrome.paused, setDraft, submit, reset, openWith };
}

export function useSettings() {
  const { state, dispatch } = useStore();
  return {
    ...state.settings,
    setLlmRuntime: useCallback(
      (llmRuntime: LlmRuntime) => dispatch({ type: 'settings/llm', llmRuntime }),
      [dispatch],
    ),
    setReleaseAccess: useCallback(
      (releaseAccess: ReleaseAccess) => dispatch({ type: 'settings/release', releaseAccess }),
      [dispatch],
    ),
  };
}

export function useWorkspaceTab() {
  const { state, dispatch } = useStore();
  const setTab = useCallback((tab: string) => dispatch({ type: 'workspace-tab', tab }), [dispatch]);
  return { tab: state.workspaceTab, setTab };
}

export function useUpdateCard() {
  const { state, updateSteps, updateProgress } = useStore();
  return { update: state.update, progress: updateProgress, ...updateSteps };
}

export function usePilotControls(): PilotControls {
  return useStore().pilot;
}

// What the frame keeps for as long as the page lives, in slices, and the one
// pure reducer that changes it. Screens and frame parts read a slice through
// the hooks of `frame-store.tsx`, never the whole state.
//
// Only the three settings records (update, LLM runtime, release access) are
// read from storage at start; everything else starts afresh on each load.
// The pilot tenant keeps its own state in `usePilot` (it is stored as it
// changes).
import type { LlmRuntime } from '../chat/llm-runtime';
import { loadLlmRuntime } from '../chat/llm-runtime';
import type { ChatEntry } from '../chat/turn';
import type { AdapterStatus } from '../status';
import { fixedAdapterStatus } from '../status';
import type { ReleaseAccess } from '../update/release-access';
import { loadReleaseAccess } from '../update/release-access';
import type { UpdateState } from '../update/update-state';
import { loadUpdateState } from '../update/update-state';
import type { ModuleKey } from './routes';
import { routeFromHash } from './routes';

export type Theme = 'day' | 'night';

export interface ChromeState {
  readonly theme: Theme;
  /** The owner stopped the runtime: the composer is disabled and nothing is sent. */
  readonly paused: boolean;
}

export interface OverlaysState {
  readonly alertsOpen: boolean;
  readonly settingsOpen: boolean;
}

export interface ChatState {
  readonly draft: string;
  readonly entries: readonly ChatEntry[];
  readonly status: AdapterStatus;
}

export interface SettingsState {
  readonly llmRuntime: LlmRuntime;
  readonly releaseAccess: ReleaseAccess;
}

export interface FrameState {
  readonly route: ModuleKey;
  readonly chrome: ChromeState;
  readonly overlays: OverlaysState;
  readonly chat: ChatState;
  readonly update: UpdateState;
  readonly settings: SettingsState;
  /** The Workspace screen's tab, kept while other modules are shown. */
  readonly workspaceTab: string;
}

export type Overlay = 'alerts' | 'settings';

export type FrameAction =
  | { readonly type: 'route'; readonly route: ModuleKey }
  | { readonly type: 'toggle-theme' }
  | { readonly type: 'toggle-pause' }
  | { readonly type: 'overlay'; readonly overlay: Overlay; readonly open: boolean }
  | { readonly type: 'chat/draft'; readonly draft: string }
  /** Replaces the newest draft with `edit(draft)`: for answers that land later. */
  | { readonly type: 'chat/edit-draft'; readonly edit: (draft: string) => string }
  | { readonly type: 'chat/status'; readonly status: AdapterStatus }
  | { readonly type: 'chat/append'; readonly entries: readonly ChatEntry[] }
  | { readonly type: 'chat/reset' }
  | { readonly type: 'update'; readonly update: UpdateState }
  | { readonly type: 'settings/llm'; readonly llmRuntime: LlmRuntime }
  | { readonly type: 'settings/release'; readonly releaseAccess: ReleaseAccess }
  | { readonly type: 'workspace-tab'; readonly tab: string };

/** The state at page start: the route from the hash, the stored records, the rest fresh. */
export function initialFrameState(hash: string = location.hash): FrameState {
  return {
    route: routeFromHash(hash),
    chrome: { theme: 'day', paused: false },
    overlays: { alertsOpen: false, settingsOpen: false },
    chat: { draft: '', entries: [], status: fixedAdapterStatus('chat') },
    update: loadUpdateState(),
    settings: { llmRuntime: loadLlmRuntime(), releaseAccess: loadReleaseAccess() },
    workspaceTab: 'general',
  };
}

function chrome(state: ChromeState, action: FrameAction): ChromeState {
  switch (action.type) {
    case 'toggle-theme':
      return { ...state, theme: state.theme === 'day' ? 'night' : 'day' };
    case 'toggle-pause':
      return { ...state, paused: !state.paused };
    default:
      return state;
  }
}

function overlays(state: OverlaysState, action: FrameAction): OverlaysState {
  if (action.type !== 'overlay') return state;
  const key = action.overlay === 'alerts' ? 'alertsOpen' : 'settingsOpen';
  return state[key] === action.open ? state : { ...state, [key]: action.open };
}

function chat(state: ChatState, action: FrameAction): ChatState {
  switch (action.type) {
    case 'chat/draft':
      return state.draft === action.draft ? state : { ...state, draft: action.draft };
    case 'chat/edit-draft': {
      const draft = action.edit(state.draft);
      return draft === state.draft ? state : { ...state, draft };
    }
    case 'chat/status':
      return { ...state, status: action.status };
    case 'chat/append':
      return { ...state, entries: [...state.entries, ...action.entries] };
    case 'chat/reset':
      // The adapter status stays: it describes the last answer's source.
      return { ...state, draft: '', entries: [] };
    default:
      return state;
  }
}

function settings(state: SettingsState, action: FrameAction): SettingsState {
  switch (action.type) {
    case 'settings/llm':
      return { ...state, llmRuntime: action.llmRuntime };
    case 'settings/release':
      return { ...state, releaseAccess: action.releaseAccess };
    default:
      return state;
  }
}

export function frameReducer(state: FrameState, action: FrameAction): FrameState {
  const next: FrameState = {
    route: action.type === 'route' ? action.route : state.route,
    chrome: chrome(state.chrome, action),
    overlays: overlays(state.overlays, action),
    chat: chat(state.chat, action),
    update: action.type === 'update' ? action.update : state.update,
    settings: settings(state.settings, action),
    workspaceTab: action.type === 'workspace-tab' ? action.tab : state.workspaceTab,
  };
  // An action that changes nothing keeps the very same state, so nothing re-renders.
  const changed = (Object.keys(next) as (keyof FrameState)[]).some(
    (key) => next[key] !== state[key],
  );
  return changed ? next : state;
}

import { beforeEach, describe, expect, it } from 'vitest';
import { LLM_RUNTIME_DEFAULTS } from '../chat/llm-runtime';
import type { ChatEntry } from '../chat/turn';
import { pendingAdapterStatus } from '../status';
import { UPDATE_STATE_DEFAULTS } from '../update/update-state';
import type { FrameAction, FrameState } from './frame-state';
import { frameReducer, initialFrameState } from './frame-state';

const entry = (author: ChatEntry['author'], text: string): ChatEntry => ({
  author,
  text,
  context: author === 'user' ? 'Pelko' : 'Tavimek',
});

// A state with something in every slice, so a change that leaks into
// another slice shows.
function sample(): FrameState {
  const start = initialFrameState('#chat-principal');
  return {
    ...start,
    chrome: { theme: 'night', paused: false },
    overlays: { alertsOpen: true, settingsOpen: false },
    chat: {
      ...start.chat,
      draft: 'hola',
      entries: [entry('user', 'uno'), entry('tavimek', 'dos')],
    },
    workspaceTab: 'equipo',
  };
}

type Slice = keyof FrameState;

beforeEach(() => localStorage.clear());

describe('frameReducer', () => {
  // Each action, the one slice it changes and that slice afterwards; every
  // other slice must stay the very same object.
  const cases: [string, FrameAction, Slice, (before: FrameState) => unknown][] = [
    ['route', { type: 'route', route: 'log' }, 'route', () => 'log'],
    ['toggle-theme', { type: 'toggle-theme' }, 'chrome', () => ({ theme: 'day', paused: false })],
    ['toggle-pause', { type: 'toggle-pause' }, 'chrome', () => ({ theme: 'night', paused: true })],
    [
      'opening settings leaves the alerts open',
      { type: 'overlay', overlay: 'settings', open: true },
      'overlays',
      () => ({ alertsOpen: true, settingsOpen: true }),
    ],
    [
      'closing the alerts',
      { type: 'overlay', overlay: 'alerts', open: false },
      'overlays',
      () => ({ alertsOpen: false, settingsOpen: false }),
    ],
    [
      'chat/draft',
      { type: 'chat/draft', draft: 'nuevo' },
      'chat',
      (s) => ({ ...s.chat, draft: 'nuevo' }),
    ],
    [
      'chat/append adds after what is there, in order',
      { type: 'chat/append', entries: [entry('user', 'tres'), entry('tavimek', 'cuatro')] },
      'chat',
      (s) => ({
        ...s.chat,
        entries: [...s.chat.entries, entry('user', 'tres'), entry('tavimek', 'cuatro')],
      }),
    ],
    [
      'chat/edit-draft applies to the newest draft',
      { type: 'chat/edit-draft', edit: (draft) => (draft === 'hola' ? '' : draft) },
      'chat',
      (s) => ({ ...s.chat, draft: '' }),
    ],
    [
      'chat/status',
      { type: 'chat/status', status: pendingAdapterStatus('chat') },
      'chat',
      (s) => ({ ...s.chat, status: pendingAdapterStatus('chat') }),
    ],
    [
      'chat/reset empties draft and entries and keeps the status',
      { type: 'chat/reset' },
      'chat',
      (s) => ({ draft: '', entries: [], status: s.chat.status }),
    ],
    [
      'update',
      { type: 'update', update: { ...UPDATE_STATE_DEFAULTS, installState: 'checking' } },
      'update',
      () => ({ ...UPDATE_STATE_DEFAULTS, installState: 'checking' }),
    ],
    [
      'settings/llm leaves the release access',
      { type: 'settings/llm', llmRuntime: { ...LLM_RUNTIME_DEFAULTS, hasApiKey: true } },
      'settings',
      (s) => ({ ...s.settings, llmRuntime: { ...LLM_RUNTIME_DEFAULTS, hasApiKey: true } }),
    ],
    [
      'settings/release leaves the LLM runtime',
      { type: 'settings/release', releaseAccess: { hasToken: true, updatedAt: null } },
      'settings',
      (s) => ({ ...s.settings, releaseAccess: { hasToken: true, updatedAt: null } }),
    ],
    ['workspace-tab', { type: 'workspace-tab', tab: 'plan' }, 'workspaceTab', () => 'plan'],
  ];

  it.each(cases)('%s changes only its slice', (_name, action, slice, expected) => {
    const before = sample();
    const after = frameReducer(before, action);
    expect(after[slice]).toEqual(expected(before));
    for (const other of Object.keys(before) as Slice[]) {
      if (other !== slice) expect(after[other], other).toBe(before[other]);
    }
  });

  // Nothing changes, so the state is the same object and nothing re-renders.
  it.each<[string, FrameAction]>([
    ['the route shown already', { type: 'route', route: 'chat' }],
    ['opening an open overlay', { type: 'overlay', overlay: 'alerts', open: true }],
    ['closing a closed overlay', { type: 'overlay', overlay: 'settings', open: false }],
    ['the same draft', { type: 'chat/draft', draft: 'hola' }],
    ['an edit that keeps a draft typed meanwhile', { type: 'chat/edit-draft', edit: (d) => d }],
    ['the same tab', { type: 'workspace-tab', tab: 'equipo' }],
  ])('%s keeps the same state', (_name, action) => {
    const before = sample();
    expect(frameReducer(before, action)).toBe(before);
  });
});

describe('initialFrameState', () => {
  it('reads the route from the hash: slugs, keys, and Welcome for anything else', () => {
    expect(
      ['#bitacora', '#manager', '#rezera', '#nada', ''].map(
        (hash) => initialFrameState(hash).route,
      ),
    ).toEqual(['log', 'manager', 'welcome', 'welcome', 'welcome']);
  });
});

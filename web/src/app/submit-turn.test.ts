import { describe, expect, it, vi } from 'vitest';
import { LLM_RUNTIME_DEFAULTS } from '../chat/llm-runtime';
import type { RouteTurn } from '../chat/turn';
import { fixedAdapterStatus, pendingAdapterStatus } from '../status';
import { submitTurn } from './submit-turn';

const answered = { ...fixedAdapterStatus('chat'), detail: 'answered' };

function harness() {
  const log: string[] = [];
  const route = vi.fn<RouteTurn>(async (text) => {
    log.push(`route:${text}`);
    return { data: { context: 'Coordinación', text: `eco ${text}` }, status: answered };
  });
  const effects = {
    setStatus: vi.fn((status) => log.push(`status:${status.readState}:${status.detail}`)),
    append: vi.fn((pair) => log.push(`append:${pair.length}`)),
    updateDraft: vi.fn((next: (draft: string) => string) =>
      log.push(`draft:'${next('  hola  ')}'`),
    ),
  };
  return { log, route, effects };
}

describe('submitTurn', () => {
  it.each([
    ['an empty draft', { paused: false, draft: '' }],
    ['a draft of spaces', { paused: false, draft: '  \n\t ' }],
    ['a paused runtime', { paused: true, draft: 'plan de mañana' }],
  ])('does nothing with %s', async (_, state) => {
    const { route, effects } = harness();
    const sent = await submitTurn({ ...state, llmRuntime: LLM_RUNTIME_DEFAULTS }, effects, route);
    expect(sent).toBe(false);
    expect(route).not.toHaveBeenCalled();
    expect(effects.setStatus).not.toHaveBeenCalled();
    expect(effects.append).not.toHaveBeenCalled();
    expect(effects.updateDraft).not.toHaveBeenCalled();
  });

  it('goes pending, routes the trimmed text, then shows the answer and clears the draft', async () => {
    const { log, route, effects } = harness();
    const runtime = { ...LLM_RUNTIME_DEFAULTS, provider: 'groq' };
    const sent = await submitTurn(
      { paused: false, draft: '  hola  ', llmRuntime: runtime },
      effects,
      route,
    );
    expect(sent).toBe(true);
    expect(route).toHaveBeenCalledWith('hola', runtime);
    const pending = pendingAdapterStatus('chat');
    expect(log).toEqual([
      `status:pending:${pending.detail}`,
      'route:hola',
      'status:ready:answered',
      'append:2',
      "draft:''",
    ]);
    expect(effects.setStatus.mock.calls[0]![0]).toEqual(pending);
    expect(effects.append).toHaveBeenCalledWith([
      { author: 'user', text: 'hola', context: 'Pelko' },
      { author: 'tavimek', text: 'eco hola', context: 'Coordinación' },
    ]);
  });
});

describe('overlapping turns', () => {
  it('each appends its own pair when its answer arrives', async () => {
    const releases = new Map<string, () => void>();
    const route: RouteTurn = (text) =>
      new Promise((resolve) =>
        releases.set(text, () =>
          resolve({
            data: { context: 'Coordinación', text: `eco ${text}` },
            status: { ...answered, detail: text },
          }),
        ),
      );
    const entries: string[] = [];
    let status = '';
    let draft = 'uno';
    const effects = {
      setStatus: (next: { detail: string }) => void (status = next.detail),
      append: (pair: readonly { text: string }[]) => void entries.push(...pair.map((e) => e.text)),
      updateDraft: (next: (current: string) => string) => void (draft = next(draft)),
    };
    const runtime = LLM_RUNTIME_DEFAULTS;
    const first = submitTurn({ paused: false, draft, llmRuntime: runtime }, effects, route);
    draft = 'dos';
    const second = submitTurn({ paused: false, draft, llmRuntime: runtime }, effects, route);
    expect(status).toBe(pendingAdapterStatus('chat').detail);
    releases.get('dos')!();
    await second;
    releases.get('uno')!();
    await first;
    expect(entries).toEqual(['dos', 'eco dos', 'uno', 'eco uno']);
    expect(status).toBe('uno');
    expect(draft).toBe('');
  });
});

describe('the draft at completion', () => {
  // The answer is held until the operator has (or has not) touched the draft.
  it.each([
    ['left as sent', '  plan  ', ''],
    ['rewritten while the answer was pending', 'otra pregunta', 'otra pregunta'],
    ['extended while the answer was pending', '  plan  y más', '  plan  y más'],
    ['emptied by "Nuevo chat" while pending', '', ''],
  ])('%s ends as %j', async (_, typedMeanwhile, expected) => {
    let release!: () => void;
    const route: RouteTurn = () =>
      new Promise((resolve) => {
        release = () =>
          resolve({ data: { context: 'Plan de trabajo', text: 'ok' }, status: answered });
      });
    let draft = '  plan  ';
    const effects = {
      setStatus: () => {},
      append: () => {},
      updateDraft: (next: (current: string) => string) => void (draft = next(draft)),
    };
    const turn = submitTurn(
      { paused: false, draft, llmRuntime: LLM_RUNTIME_DEFAULTS },
      effects,
      route,
    );
    draft = typedMeanwhile;
    release();
    await turn;
    expect(draft).toBe(expected);
  });
});

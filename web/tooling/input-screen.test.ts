// @vitest-environment node
// The input-to-screen bench's plan and its summaries: which inputs reach the
// window, in which order, at which positions, and how answers where a change
// never showed are counted.
import { describe, expect, it } from 'vitest';
import {
  inputPlan,
  keysymFor,
  noopChanges,
  summarizePhase,
  type Box,
  type Step,
} from '../../scripts/lib/input-screen.mjs';

const box = (x: number, y: number, width = 100, height = 40): Box => ({ x, y, width, height });
const MODULES: Array<[string, string]> = [
  ['Welcome', 'welcome'],
  ['Chat Principal', 'chat'],
  ['Workspace', 'workspace'],
  ['Lienzo', 'canvas'],
];
const LAYOUT = {
  entries: Object.fromEntries(MODULES.map(([label], i) => [label, box(40, 100 + 60 * i)])),
  composer: box(400, 500, 900, 80),
  main: box(309.4, 95, 1108, 822.6),
};
const COUNTS = { keys: 5, clicks: 4, hovers: 4, noops: 2 };
const commandsOf = (plan: Step[], phase: Step['phase']) =>
  plan.filter((step) => step.phase === phase).map((step) => step.command);

describe('keysymFor', () => {
  it.each([
    ['a', 'a'],
    ['7', '7'],
    [' ', 'space'],
    // Typed only with a modifier, or not a key at all: left out of the plan.
    ['Q', null],
    ['é', null],
    ['.', null],
  ])('%j → %j', (character, keysym) => {
    expect(keysymFor(character)).toBe(keysym);
  });
});

describe('inputPlan', () => {
  const plan = inputPlan(LAYOUT, COUNTS, 'Hoy QRO', MODULES);

  it('opens the chat and focuses the composer by clicking their centres before any measure', () => {
    expect(plan.slice(0, 2)).toEqual([
      { phase: 'setup', command: 'send click 90 180' },
      { phase: 'setup', command: 'send click 850 540' },
    ]);
    // Then one more quiet period, so that the first no-op input does not
    // meet the end of what the clicks started.
    expect(plan[2]).toEqual({ phase: 'setup', command: 'settle' });
    expect(plan.findIndex((step) => step.phase !== 'setup')).toBe(3);
  });

  it('checks the no-op inputs first, then keys, clicks and hovers', () => {
    const phases = plan.map((step) => step.phase).filter((phase) => phase !== 'setup');
    expect(phases).toEqual([
      ...Array(2).fill('noop'),
      ...Array(5).fill('key'),
      ...Array(4).fill('click'),
      ...Array(4).fill('hover'),
    ]);
    expect(commandsOf(plan, 'noop')).toEqual(['measure shift', 'measure still']);
  });

  it('types the text in lowercase with bare keys, over again when it runs out', () => {
    expect(commandsOf(plan, 'key')).toEqual([
      'measure key h',
      'measure key o',
      'measure key y',
      'measure key space',
      'measure key q',
    ]);
  });

  it('clicks into the Workspace and out of it in turn, each after an unmeasured move, counting the content only', () => {
    const clicks = commandsOf(plan, 'click');
    const targets = ['Welcome', 'Workspace', 'Chat Principal', 'Workspace'].map((label) => {
      const entry = LAYOUT.entries[label] as Box;
      return `${entry.x + 50} ${entry.y + 20}`;
    });
    expect(clicks).toEqual(targets.map((at) => `measure click ${at} in 309 95 1108 823`));
    const clickSteps = plan.flatMap((step, i) => (step.phase === 'click' ? [i] : []));
    for (const [n, i] of clickSteps.entries()) {
      expect(plan[i - 1]).toEqual({ phase: 'setup', command: `send move ${targets[n]}` });
    }
  });

  it('hovers from entry to entry, never onto the screen just opened', () => {
    // The last click opened the Workspace.
    expect(commandsOf(plan, 'hover')).toEqual([
      'measure move 90 120',
      'measure move 90 180',
      'measure move 90 300',
      'measure move 90 120',
    ]);
  });

  it('on a page with one field, types there and does nothing else', () => {
    const floor = inputPlan({ field: box(10, 20) }, COUNTS, 'ab');
    expect(floor.map((step) => step.command)).toEqual([
      'send click 60 40',
      'settle',
      'measure shift',
      'measure still',
      'measure key a',
      'measure key b',
      'measure key a',
      'measure key b',
      'measure key a',
    ]);
  });

  it.each<[string, () => Step[]]>([
    ['a text with no key to type', () => inputPlan(LAYOUT, COUNTS, 'É!', MODULES)],
    [
      'a layout without an entry the plan clicks',
      () => inputPlan({ ...LAYOUT, entries: {} }, COUNTS, 'a', MODULES),
    ],
  ])('refuses %s', (_, make) => {
    expect(make).toThrow();
  });
});

describe('summarizePhase', () => {
  const WINDOW = 1000;

  it('takes median and p90 of the changes that showed and counts the others as never', () => {
    const answers = [10, 20, 30, 40, null, 50, 60, 70, 80, 90, 100].map((ms) => ({
      ms,
      damagedPx: 100,
    }));
    expect(summarizePhase(answers, WINDOW)).toMatchObject({
      n: 11,
      never: 1,
      medianMs: 55,
      p90Ms: 90,
      maxMs: 100,
    });
  });

  it('gives no median when most inputs never showed their change', () => {
    const answers = [{ ms: 5 }, { ms: null }, { ms: null }];
    expect(summarizePhase(answers, WINDOW)).toMatchObject({
      never: 2,
      medianMs: null,
      p90Ms: null,
      maxMs: 5,
    });
    expect(summarizePhase([], WINDOW)).toMatchObject({ n: 0, medianMs: null, maxMs: null });
  });

  it('counts an input as damaging the whole window from 95 % of it', () => {
    const answers = [949, 950, 1000, 10].map((damagedPx) => ({ ms: 1, damagedPx }));
    expect(summarizePhase(answers, WINDOW)).toMatchObject({
      wholeWindow: 2,
      damagedPxMedian: 949.5,
    });
  });
});

describe('noopChanges', () => {
  it('counts the no-op inputs whose pixels changed', () => {
    expect(noopChanges([{ ms: null }, { ms: 0 }, { ms: 12.5 }, { ms: null }])).toBe(2);
  });
});

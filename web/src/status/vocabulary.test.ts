import { describe, expect, it } from 'vitest';
import { SourceHealthState, confidenceCeilingOf } from '../contracts';
import {
  TONE_BY_WORD,
  backendStateLabel,
  sourceStateLabel,
  sourceStateTone,
  stateTone,
} from './vocabulary';

describe('stateTone', () => {
  const listed = [...TONE_BY_WORD];

  it.each(listed)('%j is %s', (word, tone) => {
    expect(stateTone(word)).toBe(tone);
  });

  // Only the exact word is coloured: any other spelling of it is cyan.
  it.each(listed.map(([word]) => word))('other spellings of %j are cyan', (word) => {
    const spellings = [
      word.toLowerCase(),
      word.toUpperCase(),
      ` ${word}`,
      `${word} `,
      `${word}.`,
      `${word} prioridad`,
    ].filter((spelling) => !TONE_BY_WORD.has(spelling));
    expect(spellings.map((spelling) => [spelling, stateTone(spelling)])).toEqual(
      spellings.map((spelling) => [spelling, 'cyan']),
    );
  });

  it.each([
    // One word of each tone, as the screens show them.
    ['Aprobado', 'green'],
    ['Riesgo', 'red'],
    ['Pendiente', 'amber'],
    // The amber word is the unaccented one.
    ['Validacion', 'amber'],
    ['Validación', 'cyan'],
    ['INFORMATIVO', 'cyan'],
    ['', 'cyan'],
    // Texts an object lookup would find on its prototype.
    ['constructor', 'cyan'],
    ['__proto__', 'cyan'],
    ['toString', 'cyan'],
  ])('%j is %s', (word, tone) => {
    expect(stateTone(word)).toBe(tone);
  });
});

describe('source states', () => {
  const states = SourceHealthState.options;

  it.each(states)('%s reads as its name in upper case', (state) => {
    expect(sourceStateLabel(state)).toBe(state.toUpperCase());
  });

  // The tone tells the trust a state allows: green only for full trust, red
  // for none.
  it.each(states)('%s is green only at high trust and red only at none', (state) => {
    const ceiling = confidenceCeilingOf(state);
    expect(sourceStateTone(state) === 'green').toBe(ceiling === 'high');
    expect(sourceStateTone(state) === 'red').toBe(ceiling === 'none');
  });

  it('draws the snapshot in cyan and every other in-between state in amber', () => {
    const between = states.filter(
      (state) => !['high', 'none'].includes(confidenceCeilingOf(state)),
    );
    expect(between.map((state) => [state, sourceStateTone(state)])).toEqual(
      between.map((state) => [state, state === 'snapshot' ? 'cyan' : 'amber']),
    );
  });
});

// The words the status strip shows for each backend state: the expectation
// itself, so listed literally.
it.each([
  ['connectable_endpoint', 'endpoint mapped'],
  ['fixture_adapter', 'fixture adapter'],
  ['pending_endpoint', 'endpoint pending'],
  ['not_connected', 'not connected'],
] as const)('backend state %s reads %j', (state, label) => {
  expect(backendStateLabel(state)).toBe(label);
});

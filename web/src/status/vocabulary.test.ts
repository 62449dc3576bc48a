import { describe, expect, it } from 'vitest';
import { backendStateLabel, sourceStateLabel, sourceStateTone, stateTone } from './vocabulary';

describe('stateTone', () => {
  it.each([
    ...[
      'Aprobado',
      'Baja',
      'Base',
      'Confirmado',
      'Muestra',
      'OK',
      'Cerrado',
      'Verificada',
      'Terminada',
    ].map((word) => [word, 'green']),
    ...['Riesgo', 'Alta', 'Abierto', 'ERROR', 'URGENTE'].map((word) => [word, 'red']),
    ...['Validacion', 'Media', 'Oportunidad', 'Pendiente', 'Programada', 'NORMAL'].map((word) => [
      word,
      'amber',
    ]),
    // Exact, case-sensitive whole words only.
    ['Validación', 'cyan'],
    ['INFORMATIVO', 'cyan'],
    ['ok', 'cyan'],
    ['Urgente', 'cyan'],
    [' OK', 'cyan'],
    ['Alta prioridad', 'cyan'],
    ['', 'cyan'],
    ['constructor', 'cyan'],
  ])('%j is %s', (word, tone) => {
    expect(stateTone(word as string)).toBe(tone);
  });
});

it.each([
  ['live', 'LIVE', 'green'],
  ['snapshot', 'SNAPSHOT', 'cyan'],
  ['manual', 'MANUAL', 'amber'],
  ['pending', 'PENDING', 'amber'],
  ['stale', 'STALE', 'amber'],
  ['error', 'ERROR', 'red'],
  ['disconnected', 'DISCONNECTED', 'red'],
] as const)('source state %s reads %s in %s', (state, label, tone) => {
  expect(sourceStateLabel(state)).toBe(label);
  expect(sourceStateTone(state)).toBe(tone);
});

it.each([
  ['connectable_endpoint', 'endpoint mapped'],
  ['fixture_adapter', 'fixture adapter'],
  ['pending_endpoint', 'endpoint pending'],
  ['not_connected', 'not connected'],
] as const)('backend state %s reads %j', (state, label) => {
  expect(backendStateLabel(state)).toBe(label);
});

// The Escenarios screen's fixed copy: the three decision options, the blocks
// a canvas may hold and the memory sources. Constants only. The AI canvas's
// own blocks are the sample day's (the Lienzo search indexes them too).
import type { StateTone } from '../../status';

export interface ScenarioOption {
  readonly code: string;
  readonly title: string;
  readonly tone: StateTone;
  readonly confidence: string;
  readonly summary: string;
  readonly trigger: string;
}

// prettier-ignore
export const SCENARIO_OPTIONS: readonly ScenarioOption[] = [
  { code: 'Escenario A', title: 'Continuidad controlada', tone: 'green', confidence: '82%', summary: 'Mantener la operación actual, pero exigir evidencia mínima antes de cerrar actividades como verificadas.', trigger: 'Aparece cuando hay avance suficiente, pero la prueba aún es irregular.' },
  { code: 'Escenario B', title: 'Corrección dirigida', tone: 'amber', confidence: '74%', summary: 'Reordenar el día con tareas de recuperación, responsables visibles y una decisión humana por bloqueo.', trigger: 'Aparece cuando metas y cards del día empiezan a desalinearse.' },
  { code: 'Escenario C', title: 'Reconfigurar el sistema', tone: 'cyan', confidence: '61%', summary: 'Proponer cambios de regla, ritual, tablero o flujo cuando el problema se repite más allá de una persona.', trigger: 'Aparece cuando histórico, evaluación y bitácora muestran drift recurrente.' },
];

export const ALLOWED_BLOCKS = [
  'Diagnóstico',
  'Escenario',
  'Evidencia usada',
  'Decisión',
  'Acción sugerida',
  'Pregunta abierta',
  'Memoria/fuente',
];

// prettier-ignore
export const MEMORY_SOURCES: readonly (readonly [name: string, state: string, detail: string])[] = [
  ['Command Center', 'Contexto vivo', 'Conversaciones, instrucciones y decisiones del tenant.'],
  ['Workspace', 'Evidencia diaria', 'Actividades, histórico, mañana, metas y evaluación.'],
  ['Letta', 'Memoria conversacional', 'Preferencias, actores, estilo de decisión y antecedentes.'],
  ['Obsidian / Supabase', 'Memoria documental', 'Notas, bitácora, reportes, reglas y artefactos guardados.'],
];

export const SCENARIO_CHIPS = ['Histórico', 'Día', 'Mañana', 'Metas', 'Evaluación', 'Memoria'];

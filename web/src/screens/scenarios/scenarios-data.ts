// The Escenarios screen's fixed copy: the three decision options, the three
// blocks of the AI canvas (which the Lienzo search indexes too), the blocks
// a canvas may hold and the memory sources. Constants only.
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

export interface CanvasBlock {
  readonly label: string;
  readonly title: string;
  readonly copy: string;
}

// prettier-ignore
export const CANVAS_BLOCKS: readonly CanvasBlock[] = [
  { label: 'Síntesis', title: 'El tenant está ejecutando, pero la verificación depende demasiado de interpretación humana.', copy: 'Las cards muestran actividad real y algunas evidencias; el riesgo no es falta de trabajo, sino falta de cierre uniforme. Tavimek recomienda separar avance, prueba y aprobación para que el dueño no tenga que reconstruir la historia al final del día.' },
  { label: 'Hipótesis', title: 'Si la evidencia queda tarde o incompleta, mañana se heredan tareas que parecen nuevas pero son deuda.', copy: 'El patrón se detecta al cruzar histórico, cards del día, planes de mañana y bitácora. La IA debe redactar el escenario en lenguaje del tenant: operación, ruta, taller, software, ventas o administración.' },
  { label: 'Decisión sugerida', title: 'Firmar corrección dirigida por 24 horas.', copy: 'Crear una actividad de cierre por responsable con evidencia esperada y pregunta final para Command Center. Si se repite por tres ciclos, convertirlo en regla del sistema.' },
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

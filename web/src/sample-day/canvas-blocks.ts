// The three blocks of the sample day's AI canvas: shown by Escenarios and
// indexed by the Lienzo search.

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

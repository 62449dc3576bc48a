// Fixed texts of the chat screen: the starter prompts of the empty look, the
// quick actions above the compact composer, and the sample conversations of
// the history drawer with their search. Every one of them is plain text that
// only replaces the draft; nothing here is ever interpreted as a command.

export const STARTER_PROMPTS: readonly string[] = Object.freeze([
  'Analiza riesgos del día',
  'Baja esto a plan de trabajo',
  'Prepara reporte ejecutivo',
  'Qué decisiones debo tomar',
]);

export const QUICK_ACTIONS: readonly string[] = Object.freeze([
  '/explicacion',
  '/handoff',
  '/compact',
  '/rewind',
  '/firma-owner',
]);

export interface HistorySample {
  readonly scope: string;
  readonly time: string;
  readonly title: string;
  readonly prompt: string;
}

export const HISTORY_SAMPLES: readonly HistorySample[] = Object.freeze([
  {
    scope: 'Workspace',
    time: '19:11',
    title: 'Priorizar rutas con evidencia incompleta',
    prompt: 'Abre Workspace y prepara el siguiente trabajo con evidencias faltantes.',
  },
  {
    scope: 'Field Core',
    time: '18:42',
    title: 'Choferes fuera de ventana y check-in pendiente',
    prompt: 'Revisa Field Core por familias y dime que ruta necesita intervención.',
  },
  {
    scope: 'Rezera',
    time: '17:30',
    title: 'AgentAccessGrant para reportes dirección',
    prompt: 'Prepara un AgentAccessGrant de lectura para Workspace, Bitácora y Field Core.',
  },
]);

const LOCALE = 'es-MX';

/**
 * The samples whose title, scope and prompt (joined with spaces) contain the
 * query as plain text, both lower-cased with the locale's rules, in table
 * order. A blank query keeps all three.
 */
export function searchHistory(query: string): readonly HistorySample[] {
  const needle = query.trim().toLocaleLowerCase(LOCALE);
  if (!needle) return HISTORY_SAMPLES;
  return HISTORY_SAMPLES.filter((sample) =>
    `${sample.title} ${sample.scope} ${sample.prompt}`.toLocaleLowerCase(LOCALE).includes(needle),
  );
}

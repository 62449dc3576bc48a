// The Workspace's sample plan: tabs, staff, activity heads, the board
// anatomy every activity shares, and the copy of the six views. Constants
// only; the screen keeps no data of its own and sends nothing.

export const WORKSPACE_TABS = [
  { key: 'general', label: 'Plan general' },
  { key: 'supervision', label: 'Supervisión' },
  { key: 'today', label: 'Mi plan del día' },
  { key: 'history', label: 'Mi resultado histórico' },
  { key: 'tomorrow', label: 'Mis planes de mañana' },
  { key: 'goals', label: 'Mis metas' },
] as const;

export type WorkspaceTab = (typeof WORKSPACE_TABS)[number]['key'];

/** The tab a key names; the first tab for any other text. */
export function workspaceTabOf(key: string): WorkspaceTab {
  return WORKSPACE_TABS.find((tab) => tab.key === key)?.key ?? 'general';
}

/** The eight sample staff; the first three fill the "Persona" selector. */
export const STAFF = [
  'Lalo',
  'Mariana',
  'Ramiro',
  'Daniela',
  'Julián',
  'Irene',
  'Tomás',
  'Héctor',
] as const;

/** The two staff members whose records Ziv finds in order. */
export const IN_ORDER: readonly string[] = ['Mariana', 'Daniela'];

export const ACTIVITY_STATES = ['Pendiente', 'Iniciada', 'En curso', 'Terminada', 'Verificada'];

export interface ActivityRef {
  readonly title: string;
  readonly id: string;
  readonly state: string;
  readonly owner: string;
  readonly related?: string;
}

const owner = (name: string, progress: string) => `${name} · p2 · ${progress}`;
const ref = (title: string, id: string, state: string, who: string, progress: string) => ({
  title,
  id,
  state,
  owner: owner(who, progress),
});

export const STORE_CLOSE = 'Avance diario para cierre de tienda Qro';
const WAREHOUSE = ref('ORGANIZACION ALMACEN', 'WI-20260608-7C41A0E2', 'Pendiente', 'Lalo', '0%');
const PLATFORMS = 'Monitoreo diario de plataformas digitales';

export const GENERAL_ROWS: readonly ActivityRef[] = [
  WAREHOUSE,
  ref(STORE_CLOSE, 'WI-20260608-F052088F', 'Terminada', 'Mariana', '95%'),
  ref('Checkin-OTs Activas', 'WI-20260608-3B9D27C5', 'Verificada', 'Julián', '100%'),
  ref(PLATFORMS, 'WI-20260608-A18E6F90', 'Verificada', 'Daniela', '100%'),
];

export const TODAY_SUGGESTION: ActivityRef = ref(
  'Mover meta/KPI: Cierre verificable diario de Ramiro',
  'MER-20260608-BA3E33EC-1',
  'Pendiente',
  'Ramiro',
  'requiere humano',
);

export const TODAY_BOARD: ActivityRef = {
  ...ref(STORE_CLOSE, 'WI-20260608-F052088F', 'Terminada', 'Mariana', '95%'),
  related: 'relacionada WI-20260605-B8AD5668 a WI-20260630-404223D9',
};

export const TODAY_ROWS: readonly ActivityRef[] = [
  WAREHOUSE,
  ref(
    'Crear Planes de trabajo del equipo y propias para el día.',
    'WI-20260608-5E0C3D71',
    'Verificada',
    'Mariana',
    '100%',
  ),
  ref(PLATFORMS, 'WI-20260608-A18E6F90', 'Verificada', 'Daniela', '100%'),
  ref('Check in y Prospección', 'WI-20260608-C2F47B18', 'Pendiente', 'Irene', '0%'),
];

export const HISTORY_BOARD = ref(
  STORE_CLOSE,
  'WI-20260606-2243DCCD',
  'Verificada',
  'Mariana',
  '100%',
);
export const HISTORY_ROW = ref(PLATFORMS, 'WI-20260606-6D26991B', 'Pendiente', 'Daniela', '20%');

export const TOMORROW_BOARD: ActivityRef = {
  ...ref(STORE_CLOSE, 'WI-20260609-QRO-MANANA', 'Pendiente', 'Mariana', 'planeado'),
  related: 'relacionada a cierre de tienda Qro',
};

/** The fifteen boxes of every board: title, text and layout mark. */
export type BoxMark = 'primary' | 'compact' | 'note wide' | 'note full' | 'ai wide';

// prettier-ignore
export const BOARD_BOXES: readonly (readonly [string, string, BoxMark])[] = [
  ['Explicación detallada', 'Actividades de desmontaje de piso de ventas e inventario para traspasos.', 'primary'],
  ['Características', 'Centro de Servicio', 'primary'],
  ['Objetivos', 'Cierre de tienda en tiempo y forma', 'primary'],
  ['Evidencias esperadas', 'Resultado escrito, avance medible y evidencia visible en la card', 'compact'],
  ['Horario de arranque', '08:00:00', 'compact'],
  ['Horario de cierre', '18:00:00', 'compact'],
  ['Tiempo propuesto', '10h (08:00:00 - 18:00:00)', 'compact'],
  ['Tiempo real', '0m', 'compact'],
  ['Registro de estado', 'Terminada · inicio 8/6/2026, 4:28:46 p.m.', 'compact'],
  ['Consulta, descargas y adjuntos', 'Sin links registrados. Usa Editar para agregar consulta, descarga o adjunto.', 'note wide'],
  ['Reporte del empleado', 'Se retiraron los paneles principales y se desmontaron lámparas existentes. Se eliminó instalación eléctrica interior y se apoyó en el traslado de vitrinas.', 'note wide'],
  ['Comentarios / solicitudes', 'Sin solicitudes abiertas.', 'note wide'],
  ['Interacción TG/Ziv', 'Sin interacción TG/Ziv registrada en esta actividad.', 'note full'],
  ['Ziv · requisitos de cierre', 'Ziv supervisor revisa que el resultado coincida con el objetivo, que la evidencia pruebe el avance y que no haya solicitud pendiente antes de pedir verificación.', 'ai wide'],
  ['Dezuva · recomendación operativa', 'Cierra el pendiente más chico primero, agrega evidencia de cierre y registra aprendizaje para el plan de mañana.', 'ai wide'],
];

export const BOARD_STEPS = [
  'Revisar contexto y recursos de la actividad.',
  'Ejecutar el trabajo asignado.',
  'Reportar avance, resultado, evidencia y bloqueos.',
];

export const BOARD_ACTIONS = [
  'Reportar avance',
  'Crear solicitud etiquetada',
  'Programar',
  'Actualizar Dezuva',
  'Actualizar Ziv',
  'Editar card / folio',
];

export const DELETE_ACTION = 'Eliminar card';

export interface ViewHead {
  readonly title: string;
  readonly kicker: string;
  readonly actions: readonly string[];
  readonly date: string;
}

export interface ContextCopy {
  readonly eyebrow: string;
  readonly title: string;
  readonly subtitle: string;
  readonly cards: readonly (readonly [string, string])[];
}

const TODAY_DATE = '08/06/2026';

// prettier-ignore
export const VIEW_HEADS: Readonly<Record<WorkspaceTab, ViewHead>> = {
  general: { title: 'Plan general', kicker: 'Actividades abiertas y concluidas con mini tableros consultables.', actions: ['Crear actividad', 'Crear para mañana', 'Actualizar Ziv', 'Actualizar Dezuva/Ziv'], date: TODAY_DATE },
  supervision: { title: 'Supervisión', kicker: 'Lectura gerencial separada del plan vivo; no modifica actividades sin intervención humana.', actions: ['Actualizar Ziv', 'Actualizar Dezuva'], date: TODAY_DATE },
  today: { title: 'Mi Plan del día', kicker: 'Las actividades de muestra son mini tableros de trabajo; la deuda heredada queda separada como sugerencia.', actions: ['Actualizar vista Ziv', 'Crear nueva actividad', 'Solicitar autorización'], date: TODAY_DATE },
  history: { title: 'Mi resultado historico', kicker: 'Espejo del plan del día para fechas cerradas: ayer hacia atrás.', actions: ['Desplegar todo', 'Contraer todo', 'Actualizar índice Ziv'], date: '07/06/2026' },
  tomorrow: { title: 'Mis planes de mañana', kicker: 'Espejo editable del plan del día; las sugerencias IA no son tareas hasta creación humana.', actions: ['Actualizar insights Dezuva', 'Crear actividad de mañana'], date: '09/06/2026' },
  goals: { title: 'Metas y KPIs', kicker: 'Metas de muestra ligadas a actividades verificables. Dirección puede crear metas directas; Dezuva propone y humanos aceptan.', actions: ['Actualizar Dezuva'], date: TODAY_DATE },
};

// prettier-ignore
export const CONTEXTS: Readonly<Record<Exclude<WorkspaceTab, 'supervision'>, ContextCopy>> = {
  general: { eyebrow: 'DIRECCION OPERATIVA', title: 'Plan general con mini tableros consultables', subtitle: 'Vista ejecutiva del plan: abiertas, terminadas por validar, verificadas y deuda sugerida por IA. Nada cuenta como avance si no alcanza evidencia suficiente.', cards: [['ZIV', 'Marca actividades sin evidencia, sin meta o con reporte ambiguo.'], ['DEZUVA', 'Propone prioridad, carga futura y plan mix sin crear tareas automáticas.'], ['HUMAN GATE', 'Gerencia firma antes de convertir sugerencias en plan formal.']] },
  today: { eyebrow: 'EJECUCION DE HOY', title: 'Mi Plan del día con evidencia visible', subtitle: 'Cada actividad vive como tablero: objetivo, horario, reporte, adjuntos, Ziv, Dezuva y acciones. El empleado ve lo que debe ejecutar y cómo cerrarlo.', cards: [['ZIV', 'Define requisitos de cierre y alerta si falta evidencia.'], ['DEZUVA', 'Ayuda a enfocar la actividad y preparar continuidad.'], ['HOY', '27 actividad(es) formales visibles.']] },
  history: { eyebrow: 'MEMORIA OPERATIVA', title: 'Historico como espejo del dia', subtitle: 'El pasado queda consultable con la misma anatomía del plan: quien hizo qué, qué evidencia dejó y qué se puede aprender para el siguiente ciclo.', cards: [['ZIV', 'Permite auditar cierres y reclamos anteriores.'], ['DEZUVA', 'Convierte patrones históricos en consejo de mejora.'], ['CORTE', '2026-06-07']] },
  tomorrow: { eyebrow: 'PREPARACION', title: 'Plan de mañana antes de ejecutar', subtitle: 'Borradores humanos y sugerencias IA viven separados hasta que gerencia los baja al plan formal. Sirve para llegar mañana con prioridades claras.', cards: [['ZIV', 'Pide que cada bloque tenga resultado y evidencia esperada.'], ['DEZUVA', 'Sugiere continuidad, prioridad y carga razonable.'], ['PENDIENTE IA', '6 sugerencia(s) por evaluar.']] },
  goals: { eyebrow: 'METAS VIVAS', title: 'Metas ligadas a actividades verificables', subtitle: 'La meta solo sirve si baja a trabajo real. Esta vista separa metas aprobadas, propuestas Dezuva y actividad asociada para no inflar avance.', cards: [['KPI', 'Objetivo, actual y avance por persona, área o empresa.'], ['DEZUVA', 'Propone nuevas metas sin sustituir aprobación humana.'], ['REGLA', 'Meta sin work_item asociado queda ambigua.']] },
};

export type MetricRow = readonly [label: string, value: string, detail: string];

export const GENERAL_METRICS: readonly MetricRow[] = [
  ['No verificadas', '13', 'Pendientes, iniciadas, en curso o terminadas.'],
  ['Terminadas por validar', '1', 'Requieren gerencia/dirección.'],
  ['Verificadas', '14', 'Cuentan al 100%.'],
  ['Productividad verificada', '52%', 'Verificadas vs asignadas.'],
  ['Tiempo promedio', '1h 22m', 'De iniciada a terminada.'],
];

export const GOAL_METRICS: readonly MetricRow[] = [
  ['Aprobadas muestra', '23', 'Metas activas de fixture.'],
  ['Sugeridas Dezuva', '17', 'Revisión humana.'],
  ['Avance promedio', '36%', 'Por período.'],
];

export const GOAL_PROGRESS: readonly (readonly [string, number])[] = [
  ['empresa', 26],
  ['area', 63],
  ['persona', 30],
  ['dia', 35],
  ['semana', 63],
  ['mes', 20],
];

export const APPROVED_GOALS = ['Prospección diaria', 'Atención de Leads', 'Checkin-OTs activas'];

/** Supervision: one card per person, tinted, with Ziv's one-sentence reading. */
// prettier-ignore
export const PEOPLE_READINGS = [
  { name: 'Ramiro', tone: 'amber', status: 'Riesgo de cierre documental', reading: 'Cierra rutas sin remisión firmada y sube la evidencia al final del día.', action: 'Ver respuesta completa de ZIV' },
  { name: 'Lalo', tone: 'green', status: 'Evidencia suficiente para caja', reading: 'El arqueo coincide con la foto de caja y la nota de gasto explica la diferencia.', action: 'Abrir lectura ZIV' },
  { name: 'Mariana', tone: 'cyan', status: 'Avance bajo por stock', reading: 'El traspaso avanza lento porque tres SKUs siguen sin inventario en almacén.', action: 'Ver fuente y folio' },
  { name: 'Julián', tone: 'red', status: 'Fixture · OT12 abierta', reading: 'La OT12 sigue sin cierre formal fuera de la ventana acordada con el cliente.', action: 'Revisar OT12' },
] as const;

export const EVIDENCE_CARDS = [
  'Captura caja chica',
  'Reporte OT12',
  'PO rack entradas/salidas',
  'Cardex abierto',
];

export const GOAL_FIELDS = [
  'Ámbito',
  'Persona',
  'Periodo',
  'Área/workspace',
  'Título de meta',
  'KPI/indicador',
  'Meta esperada',
  'Actual/base',
  'Avance actual %',
  'Fecha inicio',
];

/** Why the goal dialog's primary button is disabled: nothing here can create a goal. */
export const GOAL_CREATE_UNAVAILABLE =
  'Sin servicio de metas en el día de muestra: no se crea nada. Lo escrito se conserva hasta cerrar.';

export const ACTIVITY_FIELDS = [
  'Título',
  'Horario arranque',
  'Horario cierre',
  'Prioridad',
  'Objetivo',
  'Evidencia esperada',
];

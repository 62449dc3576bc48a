// What the Bitácora shows: the ledger of field checks (each with its own
// family's label), the HR cases and the person under review, all taken from
// the sample day, plus the screen's fixed copy. `logModel` picks the sample
// day's values; it never throws.
import type { CheckRecord, HrCaseRow, SampleDay } from '../../sample-day';
import { loadSampleDay } from '../../sample-day';
import { firstNameOf, samplePeople } from '../../sample-day/sample-people';
import type { Tone } from '../../sample-day';

export type LogView = 'checks' | 'xray' | 'reports';

export const LOG_VIEWS: readonly (readonly [LogView, string])[] = [
  ['checks', 'Checks Field Core'],
  ['xray', 'Radiografía RH'],
  ['reports', 'Reportes IA'],
];

export interface LedgerRow extends CheckRecord {
  /** The label of the record's own family ("Rutas y choferes"), not its short label. */
  readonly familyLabel: string;
}

export interface LogModel {
  readonly ledger: readonly LedgerRow[];
  readonly hrCases: readonly HrCaseRow[];
  /** The family short labels: module chips and ledger filters. */
  readonly shortLabels: readonly string[];
  /** The person under review: the logistics driver. */
  readonly person: string;
  /** The person index: the driver first, then first name and tag. */
  readonly index: readonly (readonly [string, string])[];
  readonly queue: readonly (readonly [title: string, source: string, output: string])[];
}

export function logModel(day: SampleDay = loadSampleDay()): LogModel {
  const { checkRecords, hrCases, families, familyByKey } = day.derived;
  const { driver, technician, staffA } = samplePeople;
  const operator = firstNameOf(day.records.organisation.operator.full_name);
  return {
    ledger: checkRecords.map((record) => ({
      ...record,
      familyLabel: familyByKey[record.familyKey].label,
    })),
    hrCases,
    shortLabels: families.map((family) => family.shortLabel),
    person: driver.fullName,
    index: [
      [driver.fullName, ''],
      [technician.firstName, 'OT12'],
      [operator, 'Caja'],
      [staffA.firstName, 'SKUs'],
    ],
    queue: [
      ['Reporte ejecutivo semanal', 'Workspace + metas + bitácora', 'Dashboard + PDF'],
      [`Caso ${driver.fullName}`, 'Field Core + supervisor', 'Expediente RH'],
      ['Cierre tienda QRO', 'Plan del día + evidencia', 'Presentación'],
    ],
  };
}

export const PERSON_LINE = 'Logística · Riirdgzj RQH · ventana 08-jun';

export type Score = readonly [label: string, value: string, detail: string];

export const CHECK_SCORES: readonly Score[] = [
  ['Eventos', '18', 'Checks, rutas y reportes'],
  ['Anomalías', '3', 'Requieren revisión'],
  ['Evidencia', '71%', 'Suficiencia parcial'],
];

export const HR_SCORES: readonly Score[] = [
  ['Checks', '18', 'Field Core'],
  ['Reportes', '4', 'Supervisor'],
  ['Suficiencia', '71%', 'Evidencia'],
  ['Riesgo', 'Medio', 'Human Gate'],
];

// prettier-ignore
export const TIMELINE: readonly (readonly [time: string, title: string, detail: string, tone: Tone])[] = [
  ['08:35', 'Check-in en sucursal QRO', 'GPS dentro de radio; outbox confirmado.', 'green'],
  ['10:12', 'Llegada a zona de descarga', 'Remisión pendiente y foto incompleta.', 'amber'],
  ['17:50', 'Solicitud de cierre', 'Requiere comentario supervisor antes de verificación.', 'cyan'],
];

// prettier-ignore
export const LANES: readonly (readonly [string, string, string])[] = [
  ['Checks', 'Field Core por family', 'Eventos, regla, evidencia y fuente del punto.'],
  ['Radiografía RH', 'Solo si hay anomalía', 'Expediente humano separado de la señal de campo.'],
  ['Reportes IA', 'Salida con Human Gate', 'Borradores y cola, no sanciones automáticas.'],
];

// prettier-ignore
export const GATE_STEPS: readonly (readonly [string, string])[] = [
  ['Señal de campo', 'Check, ubicación, hora, perímetro, outbox y fuente.'],
  ['Evidencia asociada', 'Foto, nota, folio, remisión, supervisor o card.'],
  ['Anomalía detectada', 'Incumplimiento, bajo rendimiento o reporte humano.'],
  ['Human Gate', 'Revisión, entrevista, acción correctiva o cierre sin sanción.'],
];

export const REPORT_SOURCES = [
  'Workspace',
  'Field Core',
  'Bitácora',
  'Metas',
  'Evaluación',
  'Command Center',
];

// prettier-ignore
export const AGENT_STEPS: readonly (readonly [string, string])[] = [
  ['Consultar', 'Lee datos permitidos por scope del tenant.'],
  ['Redactar', 'Genera dashboard, reporte, deck o análisis.'],
  ['Firmar', 'Human Gate aprueba antes de publicar.'],
];

// What Field Core shows: the families, their feed rows and the point's texts
// from the sample day, plus the screen's fixed copy (templates, rule rows,
// radius options). `fieldCoreModel` picks the sample day's values; tests
// hand the screen a model of their own (a point without windows, say).
import type { DisplayModel, FieldFamilyView, FieldFeedRow, SampleDay } from '../../sample-day';
import { loadSampleDay } from '../../sample-day';
import type { FieldFamilyKey } from '../../contracts';

export interface FieldCoreModel {
  readonly families: readonly FieldFamilyView[];
  readonly feed: Readonly<Record<FieldFamilyKey, readonly FieldFeedRow[]>>;
  readonly point: DisplayModel['field'];
}

export function fieldCoreModel(day: SampleDay = loadSampleDay()): FieldCoreModel {
  return { families: day.derived.families, feed: day.derived.feed, point: day.displayModel.field };
}

// prettier-ignore
export const TEMPLATES: readonly (readonly [key: FieldFamilyKey, title: string, text: string])[] = [
  ['attendance', 'Asistencia', 'Jornada, entradas, salidas, sucursal, permiso y cierre simple.'],
  ['logistics', 'Logística', 'Unidad, chofer, ruta, patio, paradas, desviaciones y seguridad.'],
  ['sales', 'Ventas campo', 'Visita, cliente, agenda, ubicación, nota comercial y siguiente paso.'],
  ['service', 'Obra / mantenimiento', 'Punto externo, folio, llegada, avance, evidencia y salida.'],
];

export const RADIUS_OPTIONS = ['80m', '320m', '1.5km', 'Custom'];

/** The manager key prefilled in the configuration form (sample value). */
export const MANAGER_KEY = 'Riirdgzj RQH';

export const SIGNAL_OUTPUT = 'Señal trazable con hora, usuario, punto, precisión y outbox.';

/** The two brief metrics every family shares. */
export const SHARED_METRICS = [
  { value: '320m', label: 'Radio perimetral base' },
  { value: '99.2%', label: 'Outbox sincronizado' },
];

import { describe, expect, it } from 'vitest';
import { localFallbackAnswer } from './local-fallback';

const PLAN =
  'Puedo convertirlo en plan operativo: meta, responsable, horario, evidencia esperada, reporte y decisión del supervisor. Para mañana sugiero priorizar remisión pendiente, SKUs bloqueados y recuperación de cotización.';
const RISKS =
  'Veo tres focos desde fixture: No hay base para sancion automatica; existe una brecha operativa revisable. La acción más urgente es pedir evidencia final antes del cierre.';
const REPORT =
  'Visita 1042 completada con evidencia suficiente. El dia va bajo plan. Queda trazado en Bitácora como borrador de Tavimek con source health snapshot';
const COORDINATION =
  'Entendido, Pelko. Lo puedo bajar a acciones, responsables y evidencia verificable. Dime si quieres verlo como plan, insight ejecutivo, alerta o reporte para firma.';

describe('localFallbackAnswer', () => {
  it.each([
    ['Mañana temprano', 'Plan de trabajo', PLAN],
    ['MAÑANA', 'Plan de trabajo', PLAN],
    ['para manana', 'Plan de trabajo', PLAN],
    ['el plan y el riesgo', 'Plan de trabajo', PLAN],
    ['revisa la planta norte', 'Plan de trabajo', PLAN],
    ['Hay un BLOQUEO en ruta', 'Riesgos', RISKS],
    ['informe de la alerta', 'Riesgos', RISKS],
    ['Prepara el Reporte', 'Reporte', REPORT],
    ['un informe', 'Reporte', REPORT],
    ['/rewind', 'Coordinación', COORDINATION],
    ['', 'Coordinación', COORDINATION],
    ['<img src=x onerror=alert(1)>', 'Coordinación', COORDINATION],
  ])('%j → %s', (text, context, answer) => {
    expect(localFallbackAnswer(text)).toEqual({ context, text: answer });
  });
});

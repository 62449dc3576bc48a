// The local answers of the command center: keyword rules that answer when
// neither the backend nor the operator's model provider did.
//
// `localFallbackAnswer` never throws. The text is lower-cased with full
// Unicode rules ("MAÑANA" → "mañana") and the first rule with a word that
// occurs anywhere in it wins, so "planta" counts as "plan". The sample-day
// values quoted by the answers are read when each answer is built, so the
// answers always say what the loaded sample day says.
import { loadSampleDay } from '../sample-day';

export interface LocalAnswer {
  /** Short label above the answer ("Plan de trabajo", "Riesgos" ...). */
  readonly context: string;
  readonly text: string;
}

interface Rule {
  readonly words: readonly string[];
  readonly answer: () => LocalAnswer;
}

const RULES: readonly Rule[] = [
  {
    words: ['plan', 'mañana', 'manana'],
    answer: () => ({
      context: 'Plan de trabajo',
      text: 'Puedo convertirlo en plan operativo: meta, responsable, horario, evidencia esperada, reporte y decisión del supervisor. Para mañana sugiero priorizar remisión pendiente, SKUs bloqueados y recuperación de cotización.',
    }),
  },
  {
    words: ['riesgo', 'bloqueo', 'alerta'],
    answer: () => {
      const reading = loadSampleDay().records.people.rhDossier.tavimek_reading;
      return {
        context: 'Riesgos',
        text: `Veo tres focos desde fixture: ${reading} La acción más urgente es pedir evidencia final antes del cierre.`,
      };
    },
  },
  {
    words: ['reporte', 'informe'],
    answer: () => {
      const { aiReportDraft, scenario } = loadSampleDay().records.reviews;
      return {
        context: 'Reporte',
        text: `${aiReportDraft.body} Queda trazado en Bitácora como borrador de Tavimek con source health ${scenario.source_health.state}`,
      };
    },
  },
];

const COORDINATION: LocalAnswer = Object.freeze({
  context: 'Coordinación',
  text: 'Entendido, Pelko. Lo puedo bajar a acciones, responsables y evidencia verificable. Dime si quieres verlo como plan, insight ejecutivo, alerta o reporte para firma.',
});

/** The answer of the first rule whose words occur in `text`; the coordination answer otherwise. */
export function localFallbackAnswer(text: string): LocalAnswer {
  const lowered = text.toLowerCase();
  const rule = RULES.find(({ words }) => words.some((word) => lowered.includes(word)));
  return rule ? rule.answer() : COORDINATION;
}

// "Crear meta y actividad asociada": a centred modal over a blurred overlay.
// It closes through its close button, "Cancelar", or Escape while every
// field is empty (not the overlay, and not Escape once something is typed,
// which would throw it away). Focus starts at the first field, stays inside
// while it is open and returns to the opener.
//
// The sample day has no goal service to create anything in, so "Crear meta y
// actividad" is disabled and says why beside it, rather than looking like it
// worked. Its fields are uncontrolled and live as long as the dialog: what is
// typed stays until the dialog is dismissed, and every opening starts empty.
// Nothing typed is stored or sent.
import { X } from '../../components/icons';
import { useRef } from 'preact/hooks';
import { useFocusTrap } from '../../components/useFocusTrap';
import { ACTIVITY_FIELDS, GOAL_FIELDS, GOAL_CREATE_UNAVAILABLE } from './workspace-data';

const Field = ({ label }: { label: string }) => (
  <label class="goal-field">
    <span>{label}</span>
    <input type="text" aria-label={label} placeholder={label} />
  </label>
);

const Area = ({ label, placeholder }: { label: string; placeholder: string }) => (
  <label class="goal-field wide">
    <span>{label}</span>
    <textarea aria-label={label} placeholder={placeholder} rows={3} />
  </label>
);

export function GoalDialog({ onClose }: { onClose: () => void }) {
  const dialog = useRef<HTMLDivElement>(null);
  useFocusTrap(dialog, {
    initial: 'input',
    onEscape: () => {
      const fields = dialog.current?.querySelectorAll('input, textarea') ?? [];
      if ([...fields].every((field) => (field as HTMLInputElement).value === '')) onClose();
    },
  });
  return (
    <div class="goal-modal-overlay" role="presentation">
      <div
        class="goal-modal"
        role="dialog"
        aria-modal="true"
        aria-labelledby="goal-modal-title"
        ref={dialog}
      >
        <header class="overlay-head">
          <div>
            <p class="overline">Crear meta y actividad asociada</p>
            <h2 id="goal-modal-title">Nueva meta operativa</h2>
          </div>
          <button type="button" class="round-control" aria-label="Cerrar modal" onClick={onClose}>
            <X size={18} />
          </button>
        </header>
        <form class="goal-modal-form" onSubmit={(event) => event.preventDefault()}>
          {GOAL_FIELDS.map((label) => (
            <Field key={label} label={label} />
          ))}
          <Area
            label="Justificación y criterio de cumplimiento"
            placeholder="Define por qué existe la meta y qué cuenta como cumplimiento."
          />
          <h3 class="goal-modal-section">Actividad asociada</h3>
          {ACTIVITY_FIELDS.map((label) => (
            <Field key={label} label={label} />
          ))}
          <Area
            label="Paso a paso"
            placeholder="Secuencia operativa, instrucciones y fuente de evidencia."
          />
          <footer class="goal-modal-footer">
            <p id="goal-modal-unavailable" class="goal-modal-note">
              {GOAL_CREATE_UNAVAILABLE}
            </p>
            <button type="button" class="secondary-button" onClick={onClose}>
              Cancelar
            </button>
            <button
              type="button"
              class="primary-button"
              disabled
              aria-describedby="goal-modal-unavailable"
            >
              Crear meta y actividad
            </button>
          </footer>
        </form>
      </div>
    </div>
  );
}

import { ContractValidationError } from '../contracts';
import { ErrorCard, errorDetail } from './ErrorCard';

/**
 * What the page shows instead of the frame when the sample day cannot be
 * built: a plain Spanish explanation and, for a record that breaks its
 * contract, every problem with its path. All text is rendered as text.
 */
export function SampleDayError({ error }: { error: unknown }) {
  const invalid = error instanceof ContractValidationError;
  return (
    <div class="app-frame" data-startup-error="true">
      <main class="app-canvas">
        <ErrorCard
          title="No se pudo cargar el día de muestra"
          text={
            invalid
              ? 'Tavimek Desktop no puede arrancar: un registro del día de muestra no cumple su contrato.'
              : 'Tavimek Desktop no puede arrancar: el día de muestra no se pudo construir.'
          }
          detail={errorDetail(error)}
        >
          {invalid && (
            <ul class="startup-error__issues" aria-label="Problemas de validación">
              {error.issues.map((issue, index) => (
                <li key={index}>
                  {issue.path ? `${issue.path}: ${issue.message}` : issue.message}
                </li>
              ))}
            </ul>
          )}
        </ErrorCard>
      </main>
    </div>
  );
}

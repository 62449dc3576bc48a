// The access form of the Welcome screen: nine labelled fields in a grid, the
// message (or the hint when there is none) and the buttons "Limpiar",
// "Crear owner" and "Entrar" (the form's submit button). The token pill is
// green while a token is held. The form does its own validation (the
// browser's is off), so every failure is the code the operations raise.
import { ShieldCheck, Users } from '../../components/icons';
import { CardHead } from '../../components/CardHead';
import { StatePill } from '../../components/StatePill';
import type { WelcomeField, WelcomeForm } from './welcome-form';

export const ACCESS_HINT =
  'Puedes entrar con owner real o continuar en modo local controlado para probar la app.';

interface FieldSpec {
  readonly field: WelcomeField;
  readonly label: string;
  readonly type: 'text' | 'password' | 'email';
  readonly autoComplete: string;
  /** Null: the default tenant id. */
  readonly placeholder: string | null;
}

// prettier-ignore
const FIELDS: readonly FieldSpec[] = [
  { field: 'backendUrl', label: 'Backend', type: 'text', autoComplete: 'off', placeholder: 'http://127.0.0.1:4177' },
  { field: 'supabaseUrl', label: 'Auth URL', type: 'text', autoComplete: 'off', placeholder: 'https://tu-proyecto.supabase.co' },
  { field: 'supabaseAnonKey', label: 'Public key', type: 'password', autoComplete: 'off', placeholder: 'anon / publishable' },
  { field: 'email', label: 'Email', type: 'email', autoComplete: 'email', placeholder: 'owner@empresa.mx' },
  { field: 'ownerName', label: 'Owner', type: 'text', autoComplete: 'name', placeholder: 'Nombre del owner' },
  { field: 'companyName', label: 'Empresa', type: 'text', autoComplete: 'organization', placeholder: 'Nombre empresa' },
  { field: 'positionTitle', label: 'Puesto', type: 'text', autoComplete: 'off', placeholder: 'Director General' },
  { field: 'password', label: 'Password', type: 'password', autoComplete: 'current-password', placeholder: 'Password' },
  { field: 'tenantId', label: 'Tenant', type: 'text', autoComplete: 'off', placeholder: null },
];

export interface WelcomeAccessCardProps {
  readonly form: WelcomeForm;
  readonly defaultTenantId: string;
  readonly hasAuthToken: boolean;
  readonly message: string | null;
  readonly busy: boolean;
  readonly onField: (field: WelcomeField, value: string) => void;
  readonly onSignIn: (event: Event) => void;
  readonly onSignUp: () => void;
  readonly onClear: () => void;
}

export function WelcomeAccessCard(props: WelcomeAccessCardProps) {
  const { form, busy } = props;
  return (
    <section class="mockup-card activation-auth-card" aria-label="Acceso owner">
      <CardHead overline="Acceso owner" title="Acceso seguro para activar Tavimek">
        {props.hasAuthToken ? (
          <StatePill word="Token local" tone="green" />
        ) : (
          <StatePill word="Token pendiente" tone="amber" />
        )}
      </CardHead>
      <form class="activation-auth-form" noValidate onSubmit={props.onSignIn}>
        <div class="activation-auth-grid">
          {FIELDS.map((entry) => (
            <label key={entry.field} class="activation-field">
              <span>{entry.label}</span>
              <input
                name={entry.field}
                // The attribute types split inputs by kind; all three are text boxes.
                type={entry.type as 'text'}
                autoComplete={entry.autoComplete}
                spellcheck={false}
                placeholder={entry.placeholder ?? props.defaultTenantId}
                value={form[entry.field]}
                onInput={(event) => props.onField(entry.field, event.currentTarget.value)}
              />
            </label>
          ))}
        </div>
        <div class="activation-auth-foot">
          <p class="activation-auth-message" role="status">
            {props.message ?? ACCESS_HINT}
          </p>
          <div class="activation-auth-actions">
            <button type="button" class="secondary-button" onClick={props.onClear}>
              Limpiar
            </button>
            <button type="button" class="secondary-button" disabled={busy} onClick={props.onSignUp}>
              <Users size={15} />
              Crear owner
            </button>
            <button type="submit" class="primary-button" disabled={busy}>
              <ShieldCheck size={15} />
              {busy ? 'Validando' : 'Entrar'}
            </button>
          </div>
        </div>
      </form>
    </section>
  );
}

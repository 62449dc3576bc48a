// The Welcome screen's access form: its nine text fields and their values
// when the screen is shown, and the filling of still-empty fields from the
// restored auth settings (a typed value is never overwritten).
import type { AuthSettings } from '../../identity/auth-settings';
import { resolveAuthSettings } from '../../identity/auth-settings';

export interface WelcomeForm {
  readonly backendUrl: string;
  readonly supabaseUrl: string;
  readonly supabaseAnonKey: string;
  readonly email: string;
  readonly ownerName: string;
  readonly companyName: string;
  readonly positionTitle: string;
  readonly password: string;
  readonly tenantId: string;
}

export type WelcomeField = keyof WelcomeForm;

export const DEFAULT_POSITION_TITLE = 'Director General';

/** The initial form: the resolved auth settings, else empty; the tenant falls back to the default. */
export function welcomeFormDefaults(defaultTenantId: string): WelcomeForm {
  const settings = resolveAuthSettings();
  return {
    backendUrl: settings.backendUrl ?? '',
    supabaseUrl: settings.supabaseUrl ?? '',
    supabaseAnonKey: settings.supabaseAnonKey ?? '',
    email: settings.authEmail ?? '',
    ownerName: '',
    companyName: '',
    positionTitle: DEFAULT_POSITION_TITLE,
    password: '',
    tenantId: settings.tenantId ?? defaultTenantId,
  };
}

/**
 * The form with each still-empty connection field filled from the settings.
 * The tenant field starts out holding the pilot's default (it is never
 * empty), so that value counts as not typed: a tenant restored from the
 * keychain (the one claimed before a restart) takes its place, or pressing
 * "Entrar" again would file the pilot's tenant over the claimed one.
 */
export function fillFromSettings(
  form: WelcomeForm,
  settings: AuthSettings,
  defaultTenantId: string,
): WelcomeForm {
  return {
    ...form,
    backendUrl: form.backendUrl || (settings.backendUrl ?? ''),
    email: form.email || (settings.authEmail ?? ''),
    supabaseAnonKey: form.supabaseAnonKey || (settings.supabaseAnonKey ?? ''),
    supabaseUrl: form.supabaseUrl || (settings.supabaseUrl ?? ''),
    tenantId:
      form.tenantId && form.tenantId !== defaultTenantId
        ? form.tenantId
        : settings.tenantId || defaultTenantId,
  };
}

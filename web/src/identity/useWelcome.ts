// The Welcome screen's state and handlers: the activation view and status,
// the access form, the message, the auth settings and the busy flags.
//
// The state lives only while the screen is shown. Every asynchronous step
// (hydration, session loads, the three access operations) checks on arrival
// that the screen is still shown and drops its result otherwise; a hydration
// superseded by a newer run changes nothing; among overlapping session loads
// the last to finish wins. No handler throws.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { AdapterStatus } from '../status';
import { fixedAdapterStatus } from '../status';
import { sessionSecretClient } from '../storage';
import type { ActivationResult } from './activation-session';
import { loadActivationSession, startActivationSession } from './activation-session';
import type { ActivationView } from './activation-view';
import { activationFallback } from './activation-view';
import type { AuthSettings } from './auth-settings';
import { hydrateAuthSettings, resolveAuthSettings, signOut } from './auth-settings';
import type { OwnerClaimInput, OwnerClaimResult } from './owner-claim';
import { claimOwner } from './owner-claim';
import type { SignInInput, SignInResult, SignUpInput, SignUpResult } from './password-auth';
import { signInWithPassword, signUpOwner } from './password-auth';
import type { WelcomeField, WelcomeForm } from './welcome-form';
import { fillFromSettings, welcomeFormDefaults } from './welcome-form';

/** The outside steps of the screen; tests hand in their own. */
export interface WelcomeServices {
  readonly hydrate: () => Promise<AuthSettings>;
  readonly loadSession: () => Promise<ActivationResult>;
  readonly startSession: () => Promise<ActivationResult>;
  readonly signIn: (input: SignInInput) => Promise<SignInResult>;
  readonly signUp: (input: SignUpInput) => Promise<SignUpResult>;
  readonly claim: (input: OwnerClaimInput) => Promise<OwnerClaimResult>;
  readonly signOut: () => Promise<void>;
}

export const WELCOME_SERVICES: WelcomeServices = Object.freeze({
  hydrate: () => hydrateAuthSettings(sessionSecretClient),
  loadSession: () => loadActivationSession(),
  startSession: () => startActivationSession(),
  signIn: (input: SignInInput) => signInWithPassword(input),
  signUp: (input: SignUpInput) => signUpOwner(input),
  claim: (input: OwnerClaimInput) => claimOwner(input),
  signOut: () => signOut(sessionSecretClient),
});

export const SIGNED_OUT_MESSAGE = 'Sesion local limpia';

/** The failure's own message, or `fallback` when it carries none. */
export function failureText(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return fallback;
}

function claimInput(form: WelcomeForm): OwnerClaimInput {
  return {
    backendUrl: form.backendUrl,
    companyName: form.companyName,
    ownerName: form.ownerName,
    positionTitle: form.positionTitle,
  };
}

function tenantWord(claim: OwnerClaimResult): string {
  return claim.createdTenant ? 'creado' : 'vinculado';
}

export function useWelcome(defaultTenantId: string, services: WelcomeServices = WELCOME_SERVICES) {
  const [view, setView] = useState<ActivationView>(activationFallback);
  const [status, setStatus] = useState<AdapterStatus>(() => fixedAdapterStatus('activation'));
  const [activating, setActivating] = useState(false);
  const [busy, setBusy] = useState(false);
  const [form, setForm] = useState<WelcomeForm>(() => welcomeFormDefaults(defaultTenantId));
  const [message, setMessage] = useState<string | null>(null);
  const [authSettings, setAuthSettings] = useState<AuthSettings>(resolveAuthSettings);

  const shown = useRef(true);
  const hydrationRun = useRef(0);
  // Handlers read the newest form here, and the refs close the gap before a
  // re-render disables the buttons (a double Enter starts one sign-in).
  const latestForm = useRef(form);
  latestForm.current = form;
  const busyNow = useRef(false);
  const activatingNow = useRef(false);

  // A layout effect: its clean-up runs as the screen is unmounted, while a
  // passive effect's clean-up waits for the next paint, and an answer that
  // arrives in between must already see the screen as left.
  useLayoutEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  const show = useCallback((result: ActivationResult) => {
    if (!shown.current) return;
    setView(result.data);
    setStatus(result.status);
  }, []);

  const loadAndShow = useCallback(async () => {
    try {
      show(await services.loadSession());
    } catch {
      // The session calls never fail; a stand-in that does shows nothing new.
    }
  }, [services, show]);

  // Once, when the screen is first shown.
  useEffect(() => {
    void loadAndShow();
  }, [loadAndShow]);

  // On showing, and whenever the default tenant changes: restore the auth
  // values, fill what is still empty, and load the session when signed in.
  useEffect(() => {
    const run = ++hydrationRun.current;
    setForm((current) => (current.tenantId ? current : { ...current, tenantId: defaultTenantId }));
    services.hydrate().then(
      (settings) => {
        if (!shown.current || run !== hydrationRun.current) return;
        setAuthSettings(settings);
        setForm((current) => fillFromSettings(current, settings, defaultTenantId));
        if (settings.backendUrl && settings.hasAuthToken) void loadAndShow();
      },
      () => undefined,
    );
  }, [defaultTenantId, services, loadAndShow]);

  const setField = useCallback((field: WelcomeField, value: string) => {
    setForm((current) => ({ ...current, [field]: value }));
  }, []);

  // Runs one access operation with the busy flag held; `step` returns the
  // success message and whether the session should then be reloaded.
  const runAccess = useCallback(
    async (step: (form: WelcomeForm) => Promise<[string, boolean]>, fallback: string) => {
      if (busyNow.current) return;
      busyNow.current = true;
      setBusy(true);
      setMessage(null);
      try {
        const [text, reload] = await step(latestForm.current);
        if (!shown.current) return;
        setForm((current) => ({ ...current, password: '' }));
        setAuthSettings(resolveAuthSettings());
        setMessage(text);
        if (reload) await loadAndShow();
      } catch (error) {
        if (shown.current) setMessage(failureText(error, fallback));
      } finally {
        busyNow.current = false;
        if (shown.current) setBusy(false);
      }
    },
    [loadAndShow],
  );

  const signIn = useCallback(
    (event?: Event) => {
      event?.preventDefault();
      void runAccess(async (form) => {
        const { email } = await services.signIn({
          backendUrl: form.backendUrl,
          email: form.email,
          password: form.password,
          supabaseAnonKey: form.supabaseAnonKey,
          supabaseUrl: form.supabaseUrl,
          tenantId: form.tenantId,
        });
        const claim =
          form.companyName.trim() && form.ownerName.trim()
            ? await services.claim(claimInput(form))
            : null;
        const text = claim
          ? `${email} conectado · tenant ${tenantWord(claim)}`
          : `${email} conectado`;
        return [text, true];
      }, 'auth_failed');
    },
    [services, runAccess],
  );

  const signUp = useCallback(() => {
    void runAccess(async (form) => {
      const result = await services.signUp({ ...form });
      if (!result.hasSession) return [`${result.email} creado; confirma email`, false];
      const claim = await services.claim(claimInput(form));
      return [`${result.email} creado · tenant ${tenantWord(claim)}`, true];
    }, 'signup_failed');
  }, [services, runAccess]);

  const clearSession = useCallback(async () => {
    try {
      await services.signOut();
    } catch {
      // Signing out never fails; a stand-in that does still refreshes below.
    }
    if (!shown.current) return;
    setAuthSettings(resolveAuthSettings());
    setMessage(SIGNED_OUT_MESSAGE);
  }, [services]);

  const continueActivation = useCallback(async () => {
    if (activatingNow.current) return;
    activatingNow.current = true;
    setActivating(true);
    setStatus(fixedAdapterStatus('activation'));
    try {
      show(await services.startSession());
    } catch {
      // As for loads: the real call never fails.
    } finally {
      activatingNow.current = false;
      if (shown.current) setActivating(false);
    }
  }, [services, show]);

  return {
    view,
    status,
    activating,
    busy,
    form,
    message,
    authSettings,
    setField,
    signIn,
    signUp,
    clearSession,
    continueActivation,
  };
}

export type WelcomeState = ReturnType<typeof useWelcome>;

// The Welcome screen's state and handlers: the activation view and status,
// the access form, the message, the auth settings and the busy flags.
//
// The state lives only while the screen is shown. Every asynchronous step
// (hydration, session loads, the three access operations) checks on arrival
// that the screen is still shown and drops its result otherwise; a hydration
// superseded by a newer run changes nothing; among overlapping session loads
// and starts only the one started last may change the view (an older one
// that finishes late would put back what the user moved past). "Limpiar"
// cancels a sign-in or sign-up still under way: the latest action wins.
// The token pill is refreshed after every access operation, whatever its
// outcome, and a claimed tenant shows in the form as it is stored. No
// handler throws.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useLatestRun } from '../../components/latest-run';
import type { AdapterStatus } from '../../status';
import { fixedAdapterStatus } from '../../status';
import { sessionSecretClient } from '../../storage';
import { signedOutMessage } from '../../identity/access-messages';
import { failureText } from '../../outcome/failure-text';
import type { Outcome } from '../../outcome/outcome';
import { failure, success } from '../../outcome/outcome';
import type { ActivationResult } from '../../identity/activation-session';
import { loadActivationSession, startActivationSession } from '../../identity/activation-session';
import type { ActivationView } from '../../identity/activation-view';
import { activationFallback } from '../../identity/activation-view';
import type { AuthSettings } from '../../identity/auth-settings';
import { hydrateAuthSettings, resolveAuthSettings, signOut } from '../../identity/auth-settings';
import type { OwnerClaimInput, OwnerClaimResult } from '../../identity/owner-claim';
import { claimOwner } from '../../identity/owner-claim';
import type {
  SignInInput,
  SignInResult,
  SignUpInput,
  SignUpResult,
} from '../../identity/password-auth';
import { signInWithPassword, signUpOwner } from '../../identity/password-auth';
import type { WelcomeField, WelcomeForm } from './welcome-form';
import { fillFromSettings, welcomeFormDefaults } from './welcome-form';

/** The outside steps of the screen; tests hand in their own. */
export interface WelcomeServices {
  readonly hydrate: () => Promise<AuthSettings>;
  readonly loadSession: () => Promise<ActivationResult>;
  readonly startSession: () => Promise<ActivationResult>;
  /** `signal` aborts when the user clears the session meanwhile. */
  readonly signIn: (input: SignInInput, signal: AbortSignal) => Promise<Outcome<SignInResult>>;
  readonly signUp: (input: SignUpInput, signal: AbortSignal) => Promise<Outcome<SignUpResult>>;
  readonly claim: (
    input: OwnerClaimInput,
    signal: AbortSignal,
  ) => Promise<Outcome<OwnerClaimResult>>;
  /** Fails when the keychain may still hold a value. */
  readonly signOut: () => Promise<Outcome<void>>;
}

export const WELCOME_SERVICES: WelcomeServices = Object.freeze({
  hydrate: () => hydrateAuthSettings(sessionSecretClient),
  loadSession: () => loadActivationSession(),
  startSession: () => startActivationSession(),
  signIn: (input: SignInInput, signal: AbortSignal) =>
    signInWithPassword(input, undefined, undefined, signal),
  signUp: (input: SignUpInput, signal: AbortSignal) =>
    signUpOwner(input, undefined, undefined, signal),
  claim: (input: OwnerClaimInput, signal: AbortSignal) =>
    claimOwner(input, undefined, undefined, signal),
  signOut: () => signOut(sessionSecretClient),
});

/** What a finished access operation leaves: its message, whether to reload, a claimed tenant. */
interface AccessOutcome {
  readonly text: string;
  readonly reload: boolean;
  readonly tenantId?: string;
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
  // Each cancels its runs as the screen unmounts.
  const hydrations = useLatestRun();
  const loads = useLatestRun();
  const access = useRef<AbortController | null>(null);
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

  // Runs one session load or start; its result is shown only while it is
  // the latest one started.
  const loadLatest = useCallback(
    async (call: () => Promise<ActivationResult>) => {
      const isLatest = loads.start();
      try {
        const result = await call();
        if (!isLatest()) return;
        setView(result.data);
        setStatus(result.status);
      } catch {
        // The session calls never fail; a stand-in that does shows nothing new.
      }
    },
    [loads],
  );

  const loadAndShow = useCallback(() => loadLatest(services.loadSession), [services, loadLatest]);

  // Once, when the screen is first shown.
  useEffect(() => {
    void loadAndShow();
  }, [loadAndShow]);

  // On showing, and whenever the default tenant changes: restore the auth
  // values, fill what is still empty, and load the session when signed in.
  useEffect(() => {
    const isLatest = hydrations.start();
    setForm((current) => (current.tenantId ? current : { ...current, tenantId: defaultTenantId }));
    services.hydrate().then(
      (settings) => {
        if (!isLatest()) return;
        setAuthSettings(settings);
        setForm((current) => fillFromSettings(current, settings, defaultTenantId));
        if (settings.backendUrl && settings.hasAuthToken) void loadAndShow();
      },
      () => undefined,
    );
  }, [defaultTenantId, services, loadAndShow, hydrations]);

  const setField = useCallback((field: WelcomeField, value: string) => {
    setForm((current) => ({ ...current, [field]: value }));
  }, []);

  // Runs one access operation with the busy flag held. Once "Limpiar" has
  // aborted its signal, its outcome (success or failure) is not shown. A
  // failure without a code, or a stand-in step that rejects, shows
  // `fallback`.
  const runAccess = useCallback(
    async (
      step: (form: WelcomeForm, signal: AbortSignal) => Promise<Outcome<AccessOutcome>>,
      fallback: string,
    ) => {
      if (busyNow.current) return;
      busyNow.current = true;
      const controller = new AbortController();
      access.current = controller;
      setBusy(true);
      setMessage(null);
      try {
        let outcome: Outcome<AccessOutcome>;
        try {
          outcome = await step(latestForm.current, controller.signal);
        } catch {
          outcome = failure(fallback);
        }
        if (!shown.current || controller.signal.aborted) return;
        if (!outcome.ok) {
          setMessage(failureText(outcome.code ? outcome : failure(fallback)));
          return;
        }
        const done = outcome.value;
        setForm((current) => ({
          ...current,
          password: '',
          tenantId: done.tenantId ?? current.tenantId,
        }));
        setMessage(done.text);
        if (done.reload) await loadAndShow();
      } finally {
        if (access.current === controller) access.current = null;
        busyNow.current = false;
        if (shown.current) {
          setBusy(false);
          // A sign-in may have kept its token although a later step failed.
          setAuthSettings(resolveAuthSettings());
        }
      }
    },
    [loadAndShow],
  );

  const signIn = useCallback(
    (event?: Event) => {
      event?.preventDefault();
      void runAccess(async (form, signal) => {
        const signedIn = await services.signIn(
          {
            backendUrl: form.backendUrl,
            email: form.email,
            password: form.password,
            supabaseAnonKey: form.supabaseAnonKey,
            supabaseUrl: form.supabaseUrl,
            tenantId: form.tenantId,
          },
          signal,
        );
        if (!signedIn.ok) return signedIn;
        const { email } = signedIn.value;
        if (!form.companyName.trim() || !form.ownerName.trim()) {
          return success({ text: `${email} conectado`, reload: true });
        }
        const claimed = await services.claim(claimInput(form), signal);
        if (!claimed.ok) return claimed;
        return success({
          text: `${email} conectado · tenant ${tenantWord(claimed.value)}`,
          reload: true,
          tenantId: claimed.value.tenantId,
        });
      }, 'auth_failed');
    },
    [services, runAccess],
  );

  const signUp = useCallback(() => {
    void runAccess(async (form, signal) => {
      const signedUp = await services.signUp({ ...form }, signal);
      if (!signedUp.ok) return signedUp;
      const { email, hasSession } = signedUp.value;
      if (!hasSession) return success({ text: `${email} creado; confirma email`, reload: false });
      const claimed = await services.claim(claimInput(form), signal);
      if (!claimed.ok) return claimed;
      return success({
        text: `${email} creado · tenant ${tenantWord(claimed.value)}`,
        reload: true,
        tenantId: claimed.value.tenantId,
      });
    }, 'signup_failed');
  }, [services, runAccess]);

  const clearSession = useCallback(async () => {
    access.current?.abort();
    let keychainCleared = false;
    try {
      // Session storage is emptied before the keychain is asked, and the
      // keychain may take its time (an unlock prompt): the pill says at once
      // what the session now holds.
      const signingOut = services.signOut();
      setAuthSettings(resolveAuthSettings());
      keychainCleared = (await signingOut).ok;
    } catch {
      // Signing out never fails; a stand-in that does still refreshes below.
    }
    if (!shown.current) return;
    setAuthSettings(resolveAuthSettings());
    setMessage(signedOutMessage(keychainCleared));
  }, [services]);

  const continueActivation = useCallback(async () => {
    if (activatingNow.current) return;
    activatingNow.current = true;
    setActivating(true);
    setStatus(fixedAdapterStatus('activation'));
    try {
      await loadLatest(services.startSession);
    } finally {
      activatingNow.current = false;
      if (shown.current) setActivating(false);
    }
  }, [services, loadLatest]);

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

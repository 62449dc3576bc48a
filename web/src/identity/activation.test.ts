// @vitest-environment node
// The activation session calls (without a backend, and against a loopback
// backend), the stage rules, the form defaults and what the Welcome screen
// reads of a view.
import { SESSION_KEYS } from '../storage/keys';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { FIXED_ADAPTER_STATUSES } from '../status';
import { ACTIVATION_SESSION_PATH } from '../backend';
import { loadActivationSession, startActivationSession } from './activation-session';
import {
  ACTIVATION_STAGES,
  activationStageIndex,
  activationSummaryFallback,
  authStatusLabel,
  stageRailClass,
  stageStepWord,
  SUMMARY_FALLBACK,
} from './activation-stages';
import type { ActivationView } from './activation-view';
import { activationFallback } from './activation-view';
import type { Loopback } from '../testing/loopback';
import { closedOrigin, startLoopback, stubBrowserStorage } from '../testing/loopback';
import { welcomeDisplay } from '../screens/welcome/welcome-display';
import { fillFromSettings, welcomeFormDefaults } from '../screens/welcome/welcome-form';

let backend: Loopback;
const session = new Map<string, string>();

beforeAll(async () => {
  stubBrowserStorage(session);
  backend = await startLoopback();
});
afterAll(async () => {
  vi.unstubAllGlobals();
  await backend.close();
});
beforeEach(() => {
  session.clear();
  backend.seen.length = 0;
  backend.replies.clear();
  vi.restoreAllMocks();
});

const wordsFor = (view: ActivationView) => {
  const current = activationStageIndex(view);
  return ACTIVATION_STAGES.map((_, index) => stageStepWord(index, current));
};

describe('stages', () => {
  it('lists the nine stages in contract order with their labels', () => {
    expect(ACTIVATION_STAGES.map((entry) => [entry.stage, entry.label])).toEqual([
      ['owner_account', 'Owner'],
      ['company_profile', 'Empresa'],
      ['billing_plan', 'Billing'],
      ['llm_keys', 'LLM'],
      ['context_upload', 'Contexto'],
      ['org_roles_permissions', 'Roles'],
      ['field_core_setup', 'Field Core'],
      ['goals', 'Metas'],
      ['kickoff', 'Kickoff'],
    ]);
  });

  it('a current stage of goals marks stages 1 to 7 listo, 8 actual, 9 pendiente', () => {
    const view = { session: { current_stage: 'goals' } };
    expect(activationStageIndex(view)).toBe(7);
    expect(wordsFor(view)).toEqual([...Array(7).fill('listo'), 'actual', 'pendiente']);
  });

  it.each([
    ['no session', {}],
    ['a null session', { session: null }],
    ['a session without a current stage', { session: { status: 'in_progress' } }],
    ['an unknown stage', { session: { current_stage: 'payroll' } }],
    ['a view that is not an object', null as unknown as ActivationView],
  ])('%s makes "Empresa" current', (_case, view) => {
    expect(activationStageIndex(view)).toBe(1);
    expect(wordsFor(view)).toEqual(['listo', 'actual', ...Array(7).fill('pendiente')]);
  });

  it.each([
    [0, 2, 'done', 'listo'],
    [2, 2, 'active', 'actual'],
    [3, 2, undefined, 'pendiente'],
  ])('stage %i with current %i is %s / %s', (index, current, railClass, word) => {
    expect(stageRailClass(index, current)).toBe(railClass);
    expect(stageStepWord(index, current)).toBe(word);
  });

  it.each([
    [{ steps: [{ generated_suggestion: 'Primero el owner.' }, {}] }, 'Primero el owner.'],
    [{ steps: [{ generated_suggestion: null }] }, SUMMARY_FALLBACK],
    [{ steps: 'none' }, SUMMARY_FALLBACK],
    [{}, SUMMARY_FALLBACK],
  ])('the summary fallback of %j', (view, expected) => {
    expect(activationSummaryFallback(view)).toBe(expected);
  });

  it.each([
    ['membership_resolved', 'Auth real'],
    ['pending_supabase_auth', 'Auth pendiente'],
    [undefined, 'Auth pendiente'],
  ])('auth status %s reads %s', (status, label) => {
    expect(authStatusLabel(status)).toBe(label);
  });
});

describe('activation session', () => {
  it('without a backend shows the fallback, not connected, and sends nothing', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    for (const result of [await loadActivationSession(), await startActivationSession()]) {
      expect(result.data).toBe(activationFallback);
      expect(result.status).toMatchObject({
        surface: 'activation',
        label: 'Welcome · fuente',
        readState: 'pending',
        backendState: 'not_connected',
        detail: 'backend_url_not_configured',
        mode: 'fixture',
        sourceHealth: { state: 'disconnected' },
        confidenceCeiling: 'none',
        liveAllowed: false,
      });
    }
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('an answer with data null keeps the successful status over the fallback view', async () => {
    session.set(SESSION_KEYS.backendUrl, backend.origin);
    backend.replies.set(ACTIVATION_SESSION_PATH, { status: 200, json: { value: null } });
    const result = await loadActivationSession();
    expect(result.data).toBe(activationFallback);
    expect(result.status).toMatchObject({
      readState: 'empty',
      backendState: 'connectable_endpoint',
      // No declared mode, and the request's own snapshot health: snapshot.
      detail: 'snapshot',
      mode: 'snapshot',
      sourceHealth: { state: 'snapshot' },
      errorLabel: FIXED_ADAPTER_STATUSES.activation.errorLabel,
    });
  });

  it('shows the backend view with its mode and source health', async () => {
    session.set(SESSION_KEYS.backendUrl, backend.origin);
    session.set(SESSION_KEYS.authToken, 'tok');
    const view = {
      auth_status: 'membership_resolved',
      session: {
        current_stage: 'llm_keys',
        source_health: { state: 'live', as_of: '2026-06-10T09:00:00.000Z' },
      },
    };
    backend.replies.set(ACTIVATION_SESSION_PATH, {
      status: 200,
      json: { mode: 'live', value: view },
    });
    const result = await loadActivationSession();
    expect(result.data).toEqual(view);
    expect(result.status).toMatchObject({
      readState: 'ready',
      backendState: 'connectable_endpoint',
      detail: 'live',
      mode: 'live',
      liveAllowed: true,
      sourceHealth: { state: 'live', as_of: '2026-06-10T09:00:00.000Z' },
    });
    expect(backend.seen[0]).toMatchObject({ method: 'GET', body: '' });
    expect(backend.seen[0]!.headers.authorization).toBe('Bearer tok');
  });

  it.each([
    [
      'an error status',
      async () => backend.origin,
      { status: 503, json: { error: 'activation_down' } },
      'connectable_endpoint',
      'activation_down',
    ],
    [
      'an error status without a body',
      async () => backend.origin,
      { status: 404 },
      'connectable_endpoint',
      'http_404',
    ],
    ['no answer at all', closedOrigin, { status: 200 }, 'not_connected', expect.any(String)],
  ])('%s shows the fallback and says why', async (_case, origin, reply, backendState, detail) => {
    session.set(SESSION_KEYS.backendUrl, await origin());
    backend.replies.set(ACTIVATION_SESSION_PATH, reply);
    const result = await startActivationSession();
    expect(result.data).toBe(activationFallback);
    expect(result.status).toMatchObject({
      readState: 'error',
      backendState,
      detail,
      sourceHealth: { state: 'error' },
    });
  });

  it('starts the session with the four defaulted members', async () => {
    session.set(SESSION_KEYS.backendUrl, backend.origin);
    backend.replies.set(ACTIVATION_SESSION_PATH, { status: 200, json: {} });
    await startActivationSession();
    await startActivationSession({ currentStage: 'goals', status: 'blocked' });
    expect(backend.seen.map((request) => [request.method, JSON.parse(request.body)])).toEqual([
      [
        'POST',
        {
          current_stage: 'company_profile',
          desired_outcome:
            'Configurar Tavimek desde Welcome para operar Workspace, Field Core y memoria persistente.',
          status: 'in_progress',
          company_context_summary: expect.stringMatching(/^El owner configura empresa/),
        },
      ],
      ['POST', expect.objectContaining({ current_stage: 'goals', status: 'blocked' })],
    ]);
  });
});

describe('the fallback view', () => {
  it('is frozen and starts at "Empresa" with its pending memory sources', () => {
    expect(Object.isFrozen(activationFallback.session.memory_sources[0])).toBe(true);
    expect(activationStageIndex(activationFallback)).toBe(1);
    expect(activationFallback.session.source_health).toEqual({
      state: 'pending',
      as_of: '2026-06-09T18:00:00.000Z',
      freshness_seconds: null,
      connection_id: null,
    });
  });
});

describe('welcome form', () => {
  it('starts from the session values, the default tenant and "Director General"', () => {
    expect(welcomeFormDefaults('pilot-tenant')).toEqual({
      backendUrl: '',
      supabaseUrl: '',
      supabaseAnonKey: '',
      email: '',
      ownerName: '',
      companyName: '',
      positionTitle: 'Director General',
      password: '',
      tenantId: 'pilot-tenant',
    });
    session.set(SESSION_KEYS.backendUrl, 'https://backend');
    session.set(SESSION_KEYS.authEmail, 'ana@empresa.mx');
    session.set(SESSION_KEYS.tenantId, 'tenant-session');
    expect(welcomeFormDefaults('pilot-tenant')).toMatchObject({
      backendUrl: 'https://backend',
      email: 'ana@empresa.mx',
      tenantId: 'tenant-session',
    });
  });

  it('fills only the fields that are still empty', () => {
    const typed = { ...welcomeFormDefaults('pilot'), backendUrl: 'typed', tenantId: '' };
    const filled = fillFromSettings(
      typed,
      {
        authEmail: 'ana@empresa.mx',
        backendUrl: 'restored',
        hasAuthToken: true,
        hasSupabaseAnonKey: true,
        supabaseAnonKey: 'anon',
        supabaseUrl: null,
        tenantId: null,
      },
      'pilot',
    );
    expect(filled).toMatchObject({
      backendUrl: 'typed',
      email: 'ana@empresa.mx',
      supabaseAnonKey: 'anon',
      supabaseUrl: '',
      tenantId: 'pilot',
    });
  });

  // After a restart session storage is empty: the form starts on the
  // pilot's tenant and the keychain restores the claimed one.
  it.each([
    ['the default tenant', 'pilot', 'claimed-tenant', 'claimed-tenant'],
    ['an empty tenant field', '', 'claimed-tenant', 'claimed-tenant'],
    ['a typed tenant', 'typed-tenant', 'claimed-tenant', 'typed-tenant'],
    ['the default tenant, nothing restored', 'pilot', null, 'pilot'],
  ])('with %s the tenant becomes the right one', (_case, shown, restored, expected) => {
    const form = { ...welcomeFormDefaults('pilot'), tenantId: shown };
    const filled = fillFromSettings(
      form,
      {
        authEmail: null,
        backendUrl: null,
        hasAuthToken: true,
        hasSupabaseAnonKey: false,
        supabaseAnonKey: null,
        supabaseUrl: null,
        tenantId: restored,
      },
      'pilot',
    );
    expect(filled.tenantId).toBe(expected);
  });
});

describe('what Welcome shows of a view', () => {
  const recommendation = (n: number, extra: object = {}) => ({
    id: `r-${n}`,
    title: `Recomendacion ${n}`,
    rationale: `Porque ${n}`,
    recommendation_kind: 'position',
    status: 'draft',
    human_gate_required: false,
    ...extra,
  });

  it('shows the first three of five recommendations, the kind without a rationale', () => {
    const display = welcomeDisplay({
      recommendations: [
        recommendation(1, { human_gate_required: true }),
        recommendation(2, { rationale: null, recommendation_kind: 'field_point' }),
        recommendation(3, { status: 'accepted' }),
        recommendation(4),
        recommendation(5),
      ],
    });
    expect(display.recommendations).toEqual([
      { title: 'Recomendacion 1', detail: 'Porque 1', pill: { word: 'Human Gate', tone: 'amber' } },
      { title: 'Recomendacion 2', detail: 'field_point', pill: { word: 'draft', tone: 'cyan' } },
      { title: 'Recomendacion 3', detail: 'Porque 3', pill: { word: 'accepted', tone: 'cyan' } },
    ]);
  });

  it('without memory sources lists only the artifacts, at most three', () => {
    const artifact = (n: number) => ({
      title: `Doc ${n}`,
      kind: 'pdf',
      status: 'extracted',
      extracted_summary: `Resumen ${n}`,
    });
    const display = welcomeDisplay({
      memory_status: 'refs_recorded',
      session: { status: 'in_progress', company_context_summary: 'Resumen propio.' },
      artifacts: [artifact(1), artifact(2), artifact(3), artifact(4)],
    });
    expect(display.memoryRows).toEqual(
      [1, 2, 3].map((n) => ({
        title: `Doc ${n}`,
        detail: `pdf · Resumen ${n}`,
        pill: { word: 'extracted', tone: 'cyan' },
      })),
    );
    expect(display.memoryPill).toEqual({ word: 'Memoria referida', tone: 'green' });
    expect(display.summary).toBe('Resumen propio.');
  });

  it('lists memory sources first, then artifacts', () => {
    const display = welcomeDisplay(activationFallback);
    expect(display.memoryRows.map((row) => [row.title, row.detail, row.pill.word])).toEqual([
      ['activation-store', 'supabase · tvp_activation_sessions', 'pending'],
      ['tenant-memory', 'letta · pending_memory_ref', 'pending'],
      [
        'Contexto pendiente',
        'operations · Ajustes debe permitir completar documentos, coordenadas y manuales despues.',
        'skipped',
      ],
    ]);
    expect(display.sessionStatus).toBe('in_progress');
    expect(display.authPill).toEqual({ word: 'Auth pendiente', tone: 'amber' });
  });

  it('a view of the wrong shape shows the defaults', () => {
    const display = welcomeDisplay({
      session: 'broken',
      steps: [{ generated_suggestion: 'Sugerencia.' }],
      recommendations: { 0: recommendation(1) },
      artifacts: [null, 'doc', { title: 5, kind: null }],
      auth_status: 'membership_resolved',
    });
    expect(display).toMatchObject({
      stageIndex: 1,
      sessionStatus: 'not_started',
      summary: 'Sugerencia.',
      recommendations: [],
      memoryRows: [{ title: '5', detail: '', pill: { word: '', tone: 'cyan' } }],
      authPill: { word: 'Auth real', tone: 'green' },
    });
  });
});

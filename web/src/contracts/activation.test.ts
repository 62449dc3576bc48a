import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import {
  ActivationPayload,
  MAX_ACTIVATION_PAYLOAD_DEPTH,
  secretKeyPattern,
} from './activation-payload';
import { ActivationRecommendation } from './activation-recommendation';
import { ActivationSession, ActivationStep, MemorySource } from './activation-session';
import { ContextDocument } from './context-document';
import { ContractValidationError, validate } from './validation';

const TENANT = '11111111-1111-4111-8111-111111110001';
const SESSION = '44444444-4444-4444-8444-444444440001';
const ID = '44444444-4444-4444-8444-444444440002';
const AT = '2026-06-09T18:00:00.000Z';
const health = { state: 'pending', as_of: AT, freshness_seconds: null, connection_id: null };
const SECRET = 'activation_payload_must_not_contain_secret_keys';

function issuesOf(schema: v.GenericSchema, value: unknown) {
  try {
    validate(schema, value);
  } catch (error) {
    if (error instanceof ContractValidationError) return error.issues;
    throw error;
  }
  return [];
}

const recommendation = {
  id: ID,
  tenant_id: TENANT,
  session_id: SESSION,
  stage: 'org_roles_permissions',
  recommendation_kind: 'permission_profile',
  title: 'Crear perfiles de permiso propios del tenant',
  source_health: health,
  created_at: AT,
};

describe('secretKeyPattern', () => {
  it.each([
    'apiKey',
    'API_KEY',
    'api-key',
    'refresh_token',
    'db_password',
    'jwt_secret',
    'accesskey',
    'service_role_key',
    'apikeys_count',
  ])('matches %s', (key) => {
    expect(secretKeyPattern.test(key)).toBe(true);
  });

  it.each(['api key', 'mode', 'applies_to', 'keys', 'service', 'access'])(
    'leaves %s alone',
    (key) => {
      expect(secretKeyPattern.test(key)).toBe(false);
    },
  );
});

describe('ActivationPayload', () => {
  it('accepts a proposal made of references', () => {
    const payload = {
      mode: 'draft_from_owner_context',
      applies_to: ['positions', 'views', 'field_core', 'workspace'],
    };
    expect(validate(ActivationPayload, payload)).toEqual(payload);
  });

  it.each([
    ['a list', []],
    ['a string', 'mode'],
    ['null', null],
  ])('must be a JSON object, not %s', (_name, value) => {
    expect(issuesOf(ActivationPayload, value)).toHaveLength(1);
  });

  it('reports a secret key inside a list at the index and the key', () => {
    const payload = { steps: [{ name: 'a' }, { name: 'b', token: 'x' }] };
    expect(
      issuesOf(ActivationRecommendation, { ...recommendation, proposed_payload: payload }),
    ).toEqual([{ path: 'proposed_payload.steps.1.token', message: SECRET }]);
  });

  it('reports a matching key and the matching keys beneath it, depth first', () => {
    const payload = { password: { apiKey: 'x', note: 'n' }, jwt: 1, ok: { secret: [] } };
    expect(issuesOf(ActivationPayload, payload)).toEqual([
      { path: 'password', message: SECRET },
      { path: 'password.apiKey', message: SECRET },
      { path: 'jwt', message: SECRET },
      { path: 'ok.secret', message: SECRET },
    ]);
  });

  it('scans keys named __proto__ as plain keys and pollutes nothing', () => {
    const payload = JSON.parse(
      '{"a": {"__proto__": {"password": 1}}, "constructor": {"token": 2}}',
    );
    expect(issuesOf(ActivationPayload, payload)).toEqual([
      { path: 'a.__proto__.password', message: SECRET },
      { path: 'constructor.token', message: SECRET },
    ]);
    expect(({} as Record<string, unknown>).password).toBeUndefined();
  });

  it('refuses nesting deeper than its limit with one problem', () => {
    const depth = 100_000;
    const payload = JSON.parse('{"a":'.repeat(depth) + '1' + '}'.repeat(depth));
    const issues = issuesOf(ActivationPayload, payload);
    expect(issues).toHaveLength(1);
    expect(issues[0]!.message).toBe('activation_payload_too_deep');
    expect(issues[0]!.path.split('.')).toHaveLength(MAX_ACTIVATION_PAYLOAD_DEPTH + 1);
  });

  it('bounds the cost of a long chain of secret-looking keys', () => {
    const depth = 5_000;
    const payload = JSON.parse('{"token":'.repeat(depth) + '1' + '}'.repeat(depth));
    const issues = issuesOf(ActivationPayload, payload);
    expect(issues.filter((i) => i.message === SECRET)).toHaveLength(
      MAX_ACTIVATION_PAYLOAD_DEPTH + 1,
    );
    expect(issues.at(-1)!.message).toBe('activation_payload_too_deep');
  });

  it('walks a wide payload', () => {
    const payload: Record<string, unknown> = Object.fromEntries(
      Array.from({ length: 20_000 }, (_, i) => [`k${i}`, [i]]),
    );
    payload.k19999 = { service_role: true };
    expect(issuesOf(ActivationPayload, payload)).toEqual([
      { path: 'k19999.service_role', message: SECRET },
    ]);
  });
});

describe('activation records', () => {
  it.each([
    [
      'MemorySource',
      MemorySource,
      { kind: 'supabase', label: 'activation-store', reference: 'tvp_activation_sessions' },
      { source_health_state: 'pending' },
    ],
    [
      'ActivationSession',
      ActivationSession,
      { id: SESSION, tenant_id: TENANT, source_health: health, created_at: AT },
      {
        owner_person_id: null,
        status: 'not_started',
        current_stage: 'owner_account',
        desired_outcome: null,
        company_context_summary: null,
        memory_sources: [],
        updated_at: null,
      },
    ],
    [
      'ActivationStep',
      ActivationStep,
      {
        id: ID,
        tenant_id: TENANT,
        session_id: SESSION,
        stage: 'context_upload',
        source_kind: 'document_upload',
        source_health: health,
        created_at: AT,
      },
      {
        status: 'not_started',
        prompt: null,
        user_input_summary: null,
        generated_suggestion: null,
        human_confirmed: false,
        updated_at: null,
      },
    ],
    [
      'ContextDocument',
      ContextDocument,
      {
        id: ID,
        tenant_id: TENANT,
        kind: 'operations',
        title: 'Contexto pendiente',
        source_health: health,
        created_at: AT,
      },
      {
        activation_session_id: null,
        storage_ref: null,
        content_fingerprint: null,
        source_connection_id: null,
        status: 'uploaded',
        extracted_summary: null,
        created_by: null,
      },
    ],
    [
      'ActivationRecommendation',
      ActivationRecommendation,
      recommendation,
      {
        rationale: null,
        proposed_payload: {},
        status: 'draft',
        human_gate_required: true,
        decided_by: null,
        decided_at: null,
      },
    ],
  ] as const)(
    '%s fills its defaults and refuses undeclared keys',
    (_name, schema, value, defaults) => {
      expect(validate(schema, value)).toEqual({ ...value, ...defaults });
      expect(issuesOf(schema, { ...value, extra: 1 }).map((i) => i.path)).toEqual(['extra']);
    },
  );

  it.each([
    ['an unknown stage', ActivationSession, { current_stage: 'onboarding' }],
    [
      'a memory source holding content',
      ActivationSession,
      { memory_sources: [{ kind: 'manual', label: 'n', reference: 'r', content: 'x' }] },
    ],
    ['an empty storage reference', ContextDocument, { storage_ref: '' }],
  ])('refuses %s', (_name, schema, patch) => {
    const base =
      schema === ContextDocument
        ? {
            id: ID,
            tenant_id: TENANT,
            kind: 'pdf',
            title: 't',
            source_health: health,
            created_at: AT,
          }
        : { id: SESSION, tenant_id: TENANT, source_health: health, created_at: AT };
    expect(v.safeParse(schema, { ...base, ...patch }).success).toBe(false);
  });
});

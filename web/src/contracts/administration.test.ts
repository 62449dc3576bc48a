import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { AdminConsoleSnapshot } from './admin-console';
import { AgentAccessGrant, AgentAccessGrantEvent } from './agent-access-grant';
import { AuditEvent, AuditQuery } from './audit-event';
import { DeviceEnrollment } from './device-enrollment';
import { ImportMapping } from './import-mapping';
import { Invitation } from './invitation';
import { Consent, LegalDocument } from './legal';
import {
  LocaleSlot,
  PersonLocaleSetting,
  TenantLocaleSetting,
  reservedLocaleSlots,
} from './locale';
import { RateLimit } from './rate-limit';
import { SourceConnection, SourceHealthEvent } from './source-connection';
import { BackupStatus, TenantHealthReport } from './tenant-health-report';
import { UserSession } from './user-session';
import { ContractValidationError, validate } from './validation';

const TENANT = '11111111-1111-4111-8111-111111110001';
const PERSON = '22222222-2222-4222-8222-222222220001';
const ID = '33333333-3333-4333-8333-333333330001';
const OTHER = '33333333-3333-4333-8333-333333330002';
const AT = '2026-06-08T11:25:00.000Z';
const accepts = (schema: v.GenericSchema, value: unknown) => v.safeParse(schema, value).success;
const without = (value: Record<string, unknown>, key: string) =>
  Object.fromEntries(Object.entries(value).filter(([name]) => name !== key));

function issuesOf(schema: v.GenericSchema, value: unknown) {
  try {
    validate(schema, value);
  } catch (error) {
    if (error instanceof ContractValidationError) return error.issues;
    throw error;
  }
  return [];
}

// Each record with only its required keys, and the values its defaults add.
const minimal = {
  SourceConnection: [
    SourceConnection,
    { id: ID, tenant_id: TENANT, name: 'CSV', kind: 'csv', created_at: AT },
    { current_health: 'disconnected' },
  ],
  SourceHealthEvent: [
    SourceHealthEvent,
    { id: ID, tenant_id: TENANT, connection_id: OTHER, state: 'stale', created_at: AT },
    { previous_state: null, freshness_seconds: null, note: null },
  ],
  ImportMapping: [
    ImportMapping,
    { id: ID, tenant_id: TENANT, name: 'Visitas', target_entity: 'work_item', created_at: AT },
    { source_connection_id: null, column_map: {}, status: 'draft' },
  ],
  AuditEvent: [
    AuditEvent,
    {
      id: ID,
      tenant_id: TENANT,
      actor_id: PERSON,
      actor_kind: 'human',
      action: 'approval.resolve',
      audit_ref: `audit:${TENANT}:approval.resolve:R2`,
      created_at: AT,
    },
    { risk_class: null, payload: {} },
  ],
  AuditQuery: [
    AuditQuery,
    { tenant_id: TENANT, from: AT, to: AT },
    { action_prefix: null, limit: 500 },
  ],
  AgentAccessGrant: [
    AgentAccessGrant,
    {
      id: ID,
      tenant_id: TENANT,
      name: 'CLI auditor demo',
      access_type: 'mcp_rest',
      risk_class: 'R3',
      validity: '7d',
      secret_slot_ref: OTHER,
      key_fingerprint: 'last4:9f3a',
      created_by: PERSON,
      created_at: AT,
    },
    {
      tenant_scope: [],
      permissions: [],
      expires_at: null,
      mcp_url: null,
      rest_base: null,
      status: 'active',
      revoked_at: null,
    },
  ],
  AgentAccessGrantEvent: [
    AgentAccessGrantEvent,
    {
      id: ID,
      tenant_id: TENANT,
      grant_id: OTHER,
      event: 'revoked',
      actor_id: PERSON,
      created_at: AT,
    },
    { note: null },
  ],
  AdminConsoleSnapshot: [
    AdminConsoleSnapshot,
    {
      tenant_id: TENANT,
      org: { areas: 1, teams: 0, positions: 0, persons: 2, memberships: 2 },
      generated_at: AT,
    },
    {
      org: { areas: 1, teams: 0, positions: 0, persons: 2, memberships: 2, area_tree: [] },
      roles: [],
      memberships: [],
    },
  ],
  TenantLocaleSetting: [
    TenantLocaleSetting,
    { tenant_id: TENANT, default_locale: 'es', created_at: AT },
    { updated_at: null },
  ],
  PersonLocaleSetting: [
    PersonLocaleSetting,
    { tenant_id: TENANT, person_id: PERSON, locale: 'en', created_at: AT },
    { updated_at: null },
  ],
  RateLimit: [
    RateLimit,
    { id: ID, tenant_id: TENANT, scope: 'api_key', max_per_minute: 60, created_at: AT },
    { enabled: true, updated_at: null },
  ],
  Invitation: [
    Invitation,
    {
      id: ID,
      tenant_id: TENANT,
      email: 'lead@example.com',
      token_fingerprint: 'last4:ab12',
      pre_assigned_roles: ['supervisor'],
      status: 'pending',
      expires_at: AT,
      created_by: PERSON,
      created_at: AT,
    },
    { pre_assigned_area_id: null, accepted_at: null, revoked_at: null },
  ],
  DeviceEnrollment: [
    DeviceEnrollment,
    {
      id: ID,
      tenant_id: TENANT,
      person_id: PERSON,
      device_id: 'device-lalo-01',
      platform: 'ios',
      status: 'enrolled',
      enrolled_at: AT,
    },
    { token_secret_ref: null, revoked_at: null },
  ],
  UserSession: [
    UserSession,
    { id: ID, tenant_id: TENANT, person_id: PERSON, issued_at: AT, expires_at: AT },
    { device_enrollment_id: null, revoked_at: null, revocation_reason: null },
  ],
} satisfies Record<string, [v.GenericSchema, Record<string, unknown>, Record<string, unknown>]>;

const legalDocument = {
  id: ID,
  tenant_id: null,
  kind: 'privacy',
  version: '2026-06',
  locale: 'es',
  status: 'published',
  effective_at: null,
  created_at: AT,
};
const consent = {
  id: ID,
  tenant_id: TENANT,
  person_id: PERSON,
  kind: 'field_gps',
  doc_version: null,
  granted: false,
  granted_at: AT,
  recorded_by_actor_id: PERSON,
};
const healthReport = {
  tenant_id: TENANT,
  sources: [{ connection_id: ID, name: 'CSV', kind: 'csv', effective_state: 'snapshot' }],
  outbox: { state: 'measured', pending: 1, failed: 0, applied: 4 },
  llm_providers: [
    {
      provider: 'openai',
      tier: 'cheap',
      alias: 'rapido',
      secret_ref_present: true,
      state: 'measured',
    },
  ],
  queues: { state: 'unknown' },
  errors: { state: 'unknown' },
  generated_at: AT,
};

const STRICT = new Set([
  'AuditQuery',
  'AgentAccessGrant',
  'AgentAccessGrantEvent',
  'AdminConsoleSnapshot',
  'TenantLocaleSetting',
  'PersonLocaleSetting',
  'RateLimit',
  'Invitation',
  'DeviceEnrollment',
  'UserSession',
]);

describe('administration and access records', () => {
  it.each(Object.entries(minimal))('%s fills its defaults', (_name, [schema, value, defaults]) => {
    expect(validate(schema, value)).toEqual({ ...value, ...defaults });
  });

  it.each(Object.entries(minimal))(
    '%s and an undeclared key',
    (name, [schema, value, defaults]) => {
      if (STRICT.has(name)) {
        expect(issuesOf(schema, { ...value, extra: 1 }).map((i) => i.path)).toEqual(['extra']);
      } else {
        expect(validate(schema, { ...value, extra: 1 })).toEqual({ ...value, ...defaults });
      }
    },
  );

  it.each([
    ['audit query limit 1', AuditQuery, { ...minimal.AuditQuery[1], limit: 1 }, true],
    ['audit query limit 500', AuditQuery, { ...minimal.AuditQuery[1], limit: 500 }, true],
    ['audit query limit 501', AuditQuery, { ...minimal.AuditQuery[1], limit: 501 }, false],
    ['audit query limit 0', AuditQuery, { ...minimal.AuditQuery[1], limit: 0 }, false],
    [
      'audit query, empty action prefix',
      AuditQuery,
      { ...minimal.AuditQuery[1], action_prefix: '' },
      false,
    ],
    ['audit payload as a list', AuditEvent, { ...minimal.AuditEvent[1], payload: [] }, false],
    [
      'column map of texts',
      ImportMapping,
      { ...minimal.ImportMapping[1], column_map: { folio: 'title' } },
      true,
    ],
    [
      'column map with a number',
      ImportMapping,
      { ...minimal.ImportMapping[1], column_map: { folio: 1 } },
      false,
    ],
    [
      'column map as a list',
      ImportMapping,
      { ...minimal.ImportMapping[1], column_map: ['title'] },
      false,
    ],
    [
      'grant with https and custom-scheme endpoints',
      AgentAccessGrant,
      {
        ...minimal.AgentAccessGrant[1],
        mcp_url: 'https://mcp.example.test/v1',
        rest_base: 'tavimek+rest://tenant',
      },
      true,
    ],
    [
      'grant with a relative endpoint',
      AgentAccessGrant,
      { ...minimal.AgentAccessGrant[1], rest_base: '/v1/rest' },
      false,
    ],
    [
      'grant with an unknown scope',
      AgentAccessGrant,
      { ...minimal.AgentAccessGrant[1], tenant_scope: ['everything'] },
      false,
    ],
    [
      'grant with an empty permission',
      AgentAccessGrant,
      { ...minimal.AgentAccessGrant[1], permissions: [''] },
      false,
    ],
    [
      'grant without fingerprint',
      AgentAccessGrant,
      { ...minimal.AgentAccessGrant[1], key_fingerprint: '' },
      false,
    ],
    [
      'grant event of an unknown kind',
      AgentAccessGrantEvent,
      { ...minimal.AgentAccessGrantEvent[1], event: 'rotated' },
      false,
    ],
    ['locale slot disabled', LocaleSlot, { locale: 'zh', enabled: false }, true],
    ['locale slot enabled', LocaleSlot, { locale: 'zh', enabled: true }, false],
    ['locale slot of one letter', LocaleSlot, { locale: 'z', enabled: false }, false],
    [
      'tenant locale fr (only reserved)',
      TenantLocaleSetting,
      { ...minimal.TenantLocaleSetting[1], default_locale: 'fr' },
      false,
    ],
    ['platform-wide legal document', LegalDocument, legalDocument, true],
    [
      'legal document of a tenant, in effect',
      LegalDocument,
      { ...legalDocument, tenant_id: TENANT, effective_at: AT },
      true,
    ],
    [
      'legal document without the tenant_id key',
      LegalDocument,
      without(legalDocument, 'tenant_id'),
      false,
    ],
    [
      'legal document without the effective_at key',
      LegalDocument,
      without(legalDocument, 'effective_at'),
      false,
    ],
    [
      'rate limit of 0 per minute',
      RateLimit,
      { ...minimal.RateLimit[1], max_per_minute: 0 },
      false,
    ],
    [
      'invitation to a malformed address',
      Invitation,
      { ...minimal.Invitation[1], email: 'lead@@example.com' },
      false,
    ],
    [
      'invitation without roles',
      Invitation,
      without(minimal.Invitation[1], 'pre_assigned_roles'),
      false,
    ],
    [
      'device on an unknown platform',
      DeviceEnrollment,
      { ...minimal.DeviceEnrollment[1], platform: 'linux' },
      false,
    ],
    [
      'backups declared not provisioned',
      BackupStatus,
      { backups: 'not_provisioned', restore_tested: false, state: 'declared_placeholder' },
      true,
    ],
    [
      'backups claimed restore-tested',
      BackupStatus,
      { backups: 'not_provisioned', restore_tested: true, state: 'declared_placeholder' },
      false,
    ],
    ['health report, measured', TenantHealthReport, healthReport, true],
    [
      'health report, nothing measured',
      TenantHealthReport,
      {
        ...healthReport,
        sources: [],
        outbox: { state: 'unknown' },
        llm_providers: { state: 'unknown' },
      },
      true,
    ],
    ['health report without sources', TenantHealthReport, without(healthReport, 'sources'), false],
    [
      'outbox measured without counts',
      TenantHealthReport,
      { ...healthReport, outbox: { state: 'measured' } },
      false,
    ],
    [
      'outbox unknown with a count',
      TenantHealthReport,
      { ...healthReport, outbox: { state: 'unknown', pending: 1 } },
      false,
    ],
    [
      'queues with a measured-looking count',
      TenantHealthReport,
      { ...healthReport, queues: { state: 'unknown', depth: 3 } },
      false,
    ],
    [
      'errors claimed measured',
      TenantHealthReport,
      { ...healthReport, errors: { state: 'measured' } },
      false,
    ],
    [
      'provider health not measured',
      TenantHealthReport,
      { ...healthReport, llm_providers: [{ ...healthReport.llm_providers[0], state: 'unknown' }] },
      false,
    ],
    [
      'provider health with the key itself',
      TenantHealthReport,
      { ...healthReport, llm_providers: [{ ...healthReport.llm_providers[0], api_key: 'sk-x' }] },
      false,
    ],
  ])('%s', (_name, schema, value, ok) => {
    expect(accepts(schema, value)).toBe(ok);
  });

  it('reserves nine disabled locale slots, in order, frozen', () => {
    expect(reservedLocaleSlots.map((slot) => slot.locale)).toEqual([
      'zh',
      'ja',
      'de',
      'fr',
      'it',
      'pt',
      'nl',
      'ru',
      'hi',
    ]);
    expect(reservedLocaleSlots.every((slot) => !slot.enabled)).toBe(true);
    expect(Object.isFrozen(reservedLocaleSlots)).toBe(true);
    expect(Object.isFrozen(reservedLocaleSlots[0])).toBe(true);
  });
});

describe('Consent', () => {
  const RULE =
    'doc_version es obligatorio para consents de documento (terms/privacy) — espejo del CHECK de tvp_consents';

  it.each([
    ['field_gps', null, true],
    ['rh_data', null, true],
    ['terms', '2026-06', true],
    ['terms', null, false],
    ['privacy', null, false],
  ])('of kind %s with doc_version %s is valid: %s', (kind, docVersion, ok) => {
    expect(accepts(Consent, { ...consent, kind, doc_version: docVersion })).toBe(ok);
  });

  it('reports a document consent without version at doc_version', () => {
    expect(issuesOf(Consent, { ...consent, kind: 'privacy' })).toEqual([
      { path: 'doc_version', message: RULE },
    ]);
  });

  it.each(['terms', 'privacy', 'field_gps', 'rh_data'])(
    'of kind %s needs the doc_version key',
    (kind) => {
      const withoutVersion = { ...without(consent, 'doc_version'), kind };
      expect(issuesOf(Consent, withoutVersion).map((i) => i.path)).toEqual(['doc_version']);
    },
  );
});

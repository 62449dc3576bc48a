import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import {
  Confidence,
  ContractValidationError,
  DateTime,
  GeoLocation,
  IdempotencyKey,
  OutboxEntry,
  RiskClass,
  SourceHealth,
  SourceHealthState,
  TenantId,
  confidenceCeilingOf,
  naturalIdempotencyKey,
  validate,
} from './index';

const TENANT = '11111111-1111-4111-8111-111111110001';
const health = { state: 'snapshot', as_of: '2026-06-08T08:00:00.000Z' };
const accepts = (schema: v.GenericSchema, value: unknown) => v.safeParse(schema, value).success;

describe('shared vocabulary', () => {
  it.each([
    ['uuid, lower case', TenantId, TENANT, true],
    ['uuid, upper case', TenantId, TENANT.toUpperCase(), true],
    ['uuid, any version and variant', TenantId, '00000000-0000-0000-0000-000000000000', true],
    ['uuid without hyphens', TenantId, TENANT.replaceAll('-', ''), false],
    ['uuid with braces', TenantId, `{${TENANT}}`, false],
    ['uuid, non-hex digit', TenantId, TENANT.replace('1', 'g'), false],
    ['date-time with millis', DateTime, '2026-06-08T08:00:00.000Z', true],
    ['date-time without seconds', DateTime, '2026-06-08T08:00Z', true],
    ['date-time with nine fraction digits', DateTime, '2026-06-08T08:00:00.123456789Z', true],
    ['date-time on a leap day', DateTime, '2024-02-29T00:00:00Z', true],
    ['date-time on 2000-02-29', DateTime, '2000-02-29T00:00:00Z', true],
    ['date-time 2026-02-29', DateTime, '2026-02-29T08:00:00Z', false],
    ['date-time 1900-02-29', DateTime, '1900-02-29T08:00:00Z', false],
    ['date-time 31 April', DateTime, '2026-04-31T08:00:00Z', false],
    ['date-time with +00:00', DateTime, '2026-06-08T08:00:00+00:00', false],
    ['date-time without zone', DateTime, '2026-06-08T08:00:00', false],
    ['date-time, lower-case z', DateTime, '2026-06-08T08:00:00z', false],
    ['date-time, fraction without seconds', DateTime, '2026-06-08T08:00.5Z', false],
    ['date-time, hour 24', DateTime, '2026-06-08T24:00:00Z', false],
    ['date-time, month 13', DateTime, '2026-13-08T08:00:00Z', false],
    ['date only', DateTime, '2026-06-08', false],
    ['idempotency key of 8', IdempotencyKey, 'a'.repeat(8), true],
    ['idempotency key of 200', IdempotencyKey, 'a'.repeat(200), true],
    ['idempotency key of 7', IdempotencyKey, 'a'.repeat(7), false],
    ['idempotency key of 201', IdempotencyKey, 'a'.repeat(201), false],
    ['risk class R2', RiskClass, 'R2', true],
    ['risk class r2', RiskClass, 'r2', false],
    [
      'latitude 90',
      GeoLocation,
      { lat: 90, lng: -180, captured_at: health.as_of, source_health: health },
      true,
    ],
    [
      'latitude 90.0001',
      GeoLocation,
      { lat: 90.0001, lng: 0, captured_at: health.as_of, source_health: health },
      false,
    ],
    [
      'longitude -180.5',
      GeoLocation,
      { lat: 0, lng: -180.5, captured_at: health.as_of, source_health: health },
      false,
    ],
    [
      'accuracy 0',
      GeoLocation,
      { lat: 0, lng: 0, accuracy_m: 0, captured_at: health.as_of, source_health: health },
      true,
    ],
    [
      'accuracy -1',
      GeoLocation,
      { lat: 0, lng: 0, accuracy_m: -1, captured_at: health.as_of, source_health: health },
      false,
    ],
  ] as const)('%s', (_name, schema, value, ok) => {
    expect(accepts(schema, value)).toBe(ok);
  });

  it('fills nullable fields and drops undeclared keys', () => {
    expect(validate(SourceHealth, { ...health, extra: 1 })).toEqual({
      ...health,
      freshness_seconds: null,
      connection_id: null,
    });
  });

  it('fills outbox defaults, and an explicit value wins', () => {
    const entry = {
      local_outbox_id: 'ob-0001',
      idempotency_key: `${TENANT}:evidence:ob-0001`,
      tenant_id: TENANT,
      kind: 'evidence',
      state: 'queued',
      created_at: '2026-06-08T08:00:00Z',
    };
    expect(validate(OutboxEntry, entry)).toMatchObject({
      priority: 'normal',
      attempts: 0,
      last_error: null,
    });
    expect(validate(OutboxEntry, { ...entry, attempts: 3 }).attempts).toBe(3);
  });

  it('lists every problem with its path', () => {
    const attempt = () =>
      validate(GeoLocation, {
        lat: 91,
        lng: 'x',
        captured_at: health.as_of,
        source_health: { state: 'fresh' },
      });
    expect(attempt).toThrow(ContractValidationError);
    try {
      attempt();
    } catch (error) {
      const paths = (error as ContractValidationError).issues.map((i) => i.path);
      expect(paths).toEqual(['lat', 'lng', 'source_health.state', 'source_health.as_of']);
    }
  });

  it.each([
    ['deep nesting', JSON.parse('['.repeat(5000) + ']'.repeat(5000))],
    ['prototype keys', JSON.parse('{"__proto__": {"polluted": true}, "constructor": 1}')],
    ['a huge string', 'x'.repeat(1_000_000)],
    ['null', null],
  ])('fails %s with the validation error only', (_name, value) => {
    expect(() => validate(SourceHealth, value)).toThrow(ContractValidationError);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });
});

describe('confidenceCeilingOf', () => {
  // The trust policy itself, so listed literally.
  it.each([
    ['live', 'high'],
    ['snapshot', 'medium'],
    ['manual', 'medium'],
    ['pending', 'low'],
    ['stale', 'low'],
    ['error', 'none'],
    ['disconnected', 'none'],
  ] as const)('%s allows at most %s', (state, ceiling) => {
    expect(confidenceCeilingOf(state)).toBe(ceiling);
  });

  // The states run from the freshest source to none at all: a state added
  // anywhere must not allow more trust than a fresher one.
  it('never allows more trust to a less fresh source', () => {
    const ranks = SourceHealthState.options.map((state) =>
      Confidence.options.indexOf(confidenceCeilingOf(state)),
    );
    expect(ranks).toEqual([...ranks].sort((a, b) => b - a));
  });
});

describe('naturalIdempotencyKey', () => {
  const tenant = validate(TenantId, TENANT);

  it('joins tenant, kind and natural key with colons', () => {
    expect(
      naturalIdempotencyKey({ tenant_id: tenant, kind: 'evidence', naturalKey: 'ob-0001' }),
    ).toBe(`${TENANT}:evidence:ob-0001`);
  });

  it.each([
    // The kind is only typed, not checked: one letter each makes "a:b:c".
    ['too short', { tenant_id: 'a' as typeof tenant, kind: 'b' as 'voice', naturalKey: 'c' }],
    [
      'too long, never cut',
      { tenant_id: tenant, kind: 'voice' as const, naturalKey: 'n'.repeat(199) },
    ],
  ])('fails when %s', (_name, parts) => {
    expect(() => naturalIdempotencyKey(parts)).toThrow(ContractValidationError);
  });
});

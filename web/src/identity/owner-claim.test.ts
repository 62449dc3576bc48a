// @vitest-environment node
// The owner claim against a real loopback server that plays the backend,
// with Node's own fetch and an in-memory session storage.
import { SESSION_KEYS } from '../storage/keys';
import { success } from '../outcome/outcome';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { OwnerClaimInput } from './owner-claim';
import { OWNER_CLAIM_PATH } from '../backend';
import { claimOwner } from './owner-claim';
import type { Loopback } from '../testing/loopback';
import {
  closedOrigin,
  recordingStore,
  startLoopback,
  stubBrowserStorage,
} from '../testing/loopback';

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
afterEach(() => vi.unstubAllEnvs());
beforeEach(() => {
  session.clear();
  session.set(SESSION_KEYS.authToken, 'tok-owner');
  session.set(SESSION_KEYS.tenantId, 'tenant-before');
  backend.seen.length = 0;
  backend.replies.clear();
});

function input(overrides: Partial<OwnerClaimInput> = {}): OwnerClaimInput {
  return {
    backendUrl: `${backend.origin}//`,
    companyName: ' Ruiz Logistica ',
    ownerName: ' Ana Ruiz ',
    positionTitle: 'Director General',
    ...overrides,
  };
}

const claimed = {
  tenant_id: 'tenant-claimed',
  tenant_slug: 'ruiz-logistica',
  person_id: 'person-1',
  membership_id: 'membership-1',
  membership_status: 'active',
  permission_roles: ['owner'],
  created_tenant: true,
};

describe('claimOwner', () => {
  it('sends the bearer request and keeps the backend address, then the claimed tenant', async () => {
    backend.replies.set(OWNER_CLAIM_PATH, {
      status: 200,
      json: { ...claimed, permission_roles: [7, 'owner', null, 'admin'], position_title: 'CEO' },
    });
    const store = recordingStore(session);
    const result = await claimOwner(input({ positionTitle: '  ' }), undefined, store);

    expect(result).toEqual(
      success({
        createdTenant: true,
        membershipId: 'membership-1',
        membershipStatus: 'active',
        permissionRoles: ['owner', 'admin'],
        personId: 'person-1',
        positionTitle: 'CEO',
        tenantId: 'tenant-claimed',
        tenantSlug: 'ruiz-logistica',
      }),
    );
    const [request] = backend.seen;
    expect(request).toMatchObject({ method: 'POST', path: OWNER_CLAIM_PATH });
    expect(request!.headers).toMatchObject({
      accept: 'application/json',
      authorization: 'Bearer tok-owner',
      'content-type': 'application/json',
    });
    expect(request!.headers['x-tenant-id']).toBeUndefined();
    expect(request!.headers['x-actor-id']).toBeUndefined();
    expect(request!.body).toBe(
      JSON.stringify({
        company_name: 'Ruiz Logistica',
        desired_slug: null,
        owner_full_name: 'Ana Ruiz',
        position_title: null,
      }),
    );
    expect(store.calls.map((call) => [call.op, call.name, call.value])).toEqual([
      ['set', 'backendUrl', backend.origin],
      ['set', 'tenantId', 'tenant-claimed'],
    ]);
    expect(session.get(SESSION_KEYS.backendUrl)).toBe(backend.origin);
    expect(session.get(SESSION_KEYS.tenantId)).toBe('tenant-claimed');
  });

  it.each([
    ['created_tenant given as the text "true"', { created_tenant: 'true' }, false],
    ['created_tenant absent', { created_tenant: undefined }, false],
    ['a claim that bound an existing tenant', { created_tenant: false }, false],
  ])('reads %s as createdTenant %s', async (_case, extra, expected) => {
    backend.replies.set(OWNER_CLAIM_PATH, { status: 201, json: { ...claimed, ...extra } });
    const result = await claimOwner(input(), undefined, recordingStore(session));
    expect(result).toMatchObject({
      ok: true,
      value: { createdTenant: expected, positionTitle: null },
    });
  });

  it('passes a desired slug, trimmed', async () => {
    backend.replies.set(OWNER_CLAIM_PATH, { status: 200, json: claimed });
    await claimOwner(input({ desiredSlug: ' ruiz ' }), undefined, recordingStore(session));
    expect(JSON.parse(backend.seen[0]!.body)).toMatchObject({ desired_slug: 'ruiz' });
  });

  // Checked in this order, before anything is sent.
  it.each([
    [
      'a blank backend address',
      { backendUrl: ' ', companyName: '', ownerName: '' },
      true,
      'backend_url_required',
    ],
    ['a blank company', { companyName: '  ', ownerName: '' }, true, 'company_name_required'],
    ['a blank owner', { ownerName: '\n' }, true, 'owner_name_required'],
    ['no token in session storage', {}, false, 'tavimek_owner_claim_auth_token_required'],
  ] as const)('fails on %s', async (_case, overrides, withToken, message) => {
    if (!withToken) session.delete(SESSION_KEYS.authToken);
    const store = recordingStore(session);
    expect(await claimOwner(input(overrides), undefined, store)).toMatchObject({
      ok: false,
      code: message,
    });
    expect([backend.seen, store.calls]).toEqual([[], []]);
  });

  it.each([
    [
      '409 with an error text',
      { status: 409, json: { error: 'tenant_slug_taken' } },
      'tavimek_owner_claim_failed:tenant_slug_taken',
    ],
    [
      '502 without a JSON body',
      { status: 502, raw: '<h1>Bad Gateway</h1>', contentType: 'text/html' },
      'tavimek_owner_claim_failed:status_502',
    ],
    [
      '403 whose error is not a text',
      { status: 403, json: { error: { code: 'forbidden' }, message: 'no' } },
      'tavimek_owner_claim_failed:status_403',
    ],
    [
      '200 with membership_status "invited"',
      { status: 200, json: { ...claimed, membership_status: 'invited' } },
      'tavimek_owner_claim_invalid_response',
    ],
    [
      '200 without tenant_id',
      { status: 200, json: { ...claimed, tenant_id: undefined } },
      'tavimek_owner_claim_invalid_response',
    ],
    [
      '200 with a blank tenant_id',
      { status: 200, json: { ...claimed, tenant_id: '  ' } },
      'tavimek_owner_claim_invalid_response',
    ],
    [
      '200 with a numeric person_id',
      { status: 200, json: { ...claimed, person_id: 12 } },
      'tavimek_owner_claim_invalid_response',
    ],
    [
      '200 with permission_roles that is not a list',
      { status: 200, json: { ...claimed, permission_roles: 'owner' } },
      'tavimek_owner_claim_invalid_response',
    ],
    [
      '200 with a JSON list',
      { status: 200, json: [claimed] },
      'tavimek_owner_claim_invalid_response',
    ],
    [
      '200 without a JSON body',
      { status: 200, raw: 'ok', contentType: 'text/plain' },
      'tavimek_owner_claim_invalid_response',
    ],
  ] as const)('answered %s fails and persists nothing', async (_case, reply, message) => {
    backend.replies.set(OWNER_CLAIM_PATH, reply);
    const store = recordingStore(session);
    expect(await claimOwner(input(), undefined, store)).toMatchObject({ ok: false, code: message });
    expect(store.calls).toEqual([]);
    expect(Object.fromEntries(session)).toEqual({
      [SESSION_KEYS.authToken]: 'tok-owner',
      [SESSION_KEYS.tenantId]: 'tenant-before',
    });
  });

  it.each([
    ['a backend that never answers', 'tavimek_owner_claim_timeout'],
    ['a backend that cannot be reached', 'tavimek_owner_claim_unreachable'],
  ] as const)('fails on %s and persists nothing', async (_case, code) => {
    vi.stubEnv('VITE_TAVIMEK_BACKEND_TIMEOUT_MS', '100');
    backend.replies.set(OWNER_CLAIM_PATH, 'stall');
    const backendUrl = code.endsWith('timeout') ? backend.origin : await closedOrigin();
    const store = recordingStore(session);
    expect(await claimOwner(input({ backendUrl }), undefined, store)).toMatchObject({
      ok: false,
      code: code,
    });
    expect(store.calls).toEqual([]);
  });
});

// Another origin (another port) must never see the owner's token or the
// company's data, which a 307 or 308 would re-send.
describe('a redirect from the backend', () => {
  let elsewhere: Loopback;
  beforeAll(async () => {
    elsewhere = await startLoopback();
    elsewhere.replies.set(OWNER_CLAIM_PATH, { status: 200, json: claimed });
  });
  afterAll(() => elsewhere.close());

  it.each([302, 307, 308])(
    'answered %i is refused, sends nothing there and keeps the tenant',
    async (status) => {
      elsewhere.seen.length = 0;
      backend.replies.set(OWNER_CLAIM_PATH, {
        status,
        headers: { location: `${elsewhere.origin}${OWNER_CLAIM_PATH}` },
      });
      expect(await claimOwner(input(), undefined, recordingStore(session))).toMatchObject({
        ok: false,
        code: expect.stringMatching(/^tavimek_owner_claim_redirect_refused$/),
      });
      expect(elsewhere.seen).toEqual([]);
      expect(session.get(SESSION_KEYS.tenantId)).toBe('tenant-before');
    },
  );
});

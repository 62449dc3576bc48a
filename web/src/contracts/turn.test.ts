import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { Turn } from './turn';
import { issuesOf, validate } from './validation';

const TENANT = '11111111-1111-4111-8111-111111110001';
const health = {
  state: 'manual',
  as_of: '2026-06-09T18:00:00.000Z',
  freshness_seconds: null,
  connection_id: null,
};
const turn = {
  id: '22222222-2222-4222-8222-222222220001',
  tenant_id: TENANT,
  actor_id: '11111111-1111-4111-8111-111111110010',
  actor_kind: 'human',
  thread_id: '11111111-1111-4111-8111-111111110090',
  message_id: '22222222-2222-4222-8222-222222220002',
  scope: {
    level: 'area',
    area_id: '11111111-1111-4111-8111-111111110002',
    team_id: null,
    person_id: null,
  },
  channel: 'desktop',
  content: '',
  source_health: health,
  risk_class: 'R1',
  created_at: '2026-06-09T18:00:00.000Z',
};
const device = {
  tenant_id: TENANT,
  actor_id: turn.actor_id,
  device_id: 'iphone-de-pelko',
  client_generated_at: '2026-06-09T17:59:58.000Z',
  source_health: health,
  sync_state: 'synced',
};
const MOBILE_WITHOUT_DEVICE =
  'A mobile turn must carry device metadata (channel=mobile requires device).';

const problems = (value: unknown) => issuesOf(v.safeParse(Turn, value).issues ?? []);

describe('Turn', () => {
  it('fills device and idempotency key with null on a desktop turn', () => {
    expect(validate(Turn, turn)).toEqual({ ...turn, device: null, idempotency_key: null });
  });

  it.each([
    ['mobile, device omitted', { channel: 'mobile' }],
    ['mobile, device null', { channel: 'mobile', device: null }],
  ])('rejects a turn that is %s, at device', (_name, changes) => {
    expect(problems({ ...turn, ...changes })).toEqual([
      { path: 'device', message: MOBILE_WITHOUT_DEVICE },
    ]);
  });

  it.each([
    ['mobile with its device', { channel: 'mobile', device }],
    ['mcp without device', { channel: 'mcp' }],
    ['desktop with a device', { device }],
  ])('accepts a turn that is %s', (_name, changes) => {
    expect(problems({ ...turn, ...changes })).toEqual([]);
  });

  it('reports an unknown channel without applying the mobile rule', () => {
    expect(problems({ ...turn, channel: 'web' }).map((p) => p.path)).toEqual(['channel']);
  });
});

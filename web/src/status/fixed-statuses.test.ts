import { describe, expect, it } from 'vitest';
import { EVENT_CATALOGUE } from '../contracts';
import type { AdapterSurface } from './adapter-status';
import { ENDPOINT_CATALOGUE } from './endpoint-catalogue';
import { FIXED_HEALTH, FIXED_INSTANT } from './fixed-health';
import { FIXED_ADAPTER_STATUSES, pendingAdapterStatus } from './fixed-statuses';

describe('fixed statuses', () => {
  it.each<[AdapterSurface, number, string, string, string]>([
    ['activation', 2, 'low', 'fixture', 'pending'],
    ['chat', 1, 'medium', 'fixture', 'snapshot'],
    ['workspace', 6, 'medium', 'fixture', 'snapshot'],
    ['field', 5, 'medium', 'fixture', 'manual'],
    ['scenarios', 2, 'medium', 'snapshot', 'snapshot'],
    ['log', 2, 'medium', 'fixture', 'manual'],
    ['manager', 3, 'none', 'fixture', 'disconnected'],
    ['evaluation', 3, 'medium', 'snapshot', 'snapshot'],
  ])(
    '%s: %d endpoints, trust %s, mode %s, %s health, no live use',
    (surface, count, trust, mode, health) => {
      const status = FIXED_ADAPTER_STATUSES[surface];
      expect(status).toMatchObject({
        surface,
        endpointCount: count,
        confidenceCeiling: trust,
        mode,
        liveAllowed: false,
      });
      expect(status.sourceHealth).toEqual({
        state: health,
        as_of: FIXED_INSTANT,
        freshness_seconds: null,
        connection_id: null,
      });
      expect(Object.isFrozen(status)).toBe(true);
    },
  );

  it('lists the modules in catalogue order', () => {
    expect(Object.keys(FIXED_ADAPTER_STATUSES)).toEqual(Object.keys(ENDPOINT_CATALOGUE));
  });
});

describe('endpoint catalogue', () => {
  const rows = Object.values(ENDPOINT_CATALOGUE).flat();

  it('takes each risk from the event catalogue, "n/a" for actions it lacks', () => {
    for (const row of rows) {
      const entry = EVENT_CATALOGUE.find((e) => e.name === row.action);
      expect([row.action, row.risk]).toEqual([row.action, entry?.risk ?? 'n/a']);
    }
  });

  it.each([
    ['chat', 0, 'POST /v1/turns turn.submit backend_fixture R1'],
    ['workspace', 5, 'GET /v1/workspace/cards workspace.cards.list pending_backend n/a'],
    ['field', 0, 'GET /v1/work-items/my-day work_item.list_my_day backend_fixture R0'],
    ['manager', 2, 'PATCH /v1/agent-access-grants agent_access_grants.update pending_backend n/a'],
    [
      'evaluation',
      1,
      'POST /v1/evidence:check-sufficiency evidence.check_sufficiency backend_fixture R1',
    ],
  ] as const)('%s row %d is %s', (surface, index, expected) => {
    const row = ENDPOINT_CATALOGUE[surface][index];
    expect(row && [row.method, row.path, row.action, row.availability, row.risk].join(' ')).toBe(
      expected,
    );
  });
});

it('the pending status of the chat keeps the module and reads pending', () => {
  expect(pendingAdapterStatus('chat')).toMatchObject({
    surface: 'chat',
    label: 'Chat · fuente',
    detail: 'Endpoint pendiente; fixture/snapshot.',
    readState: 'pending',
    mode: 'fixture',
    sourceHealth: FIXED_HEALTH.pending,
    confidenceCeiling: 'low',
    endpointCount: 1,
    liveAllowed: false,
  });
  expect(FIXED_ADAPTER_STATUSES.chat.readState).toBe('ready');
});

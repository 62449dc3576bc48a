import { describe, expect, it } from 'vitest';
import { EVENT_CATALOGUE, confidenceCeilingOf } from '../contracts';
import type { AdapterSurface } from './adapter-status';
import { ENDPOINT_CATALOGUE } from './endpoint-catalogue';
import type { FixedHealthState } from './fixed-health';
import { FIXED_HEALTH, FIXED_INSTANT } from './fixed-health';
import { FIXED_ADAPTER_STATUSES, pendingAdapterStatus } from './fixed-statuses';

describe('fixed statuses', () => {
  const surfaces = Object.keys(FIXED_ADAPTER_STATUSES) as AdapterSurface[];
  const fixedStates = Object.keys(FIXED_HEALTH);

  it.each(surfaces)(
    '%s: one endpoint per catalogue row, trust from its fixed health, no live use',
    (surface) => {
      const status = FIXED_ADAPTER_STATUSES[surface];
      expect(status).toMatchObject({
        surface,
        endpointCount: ENDPOINT_CATALOGUE[surface].length,
        confidenceCeiling: confidenceCeilingOf(status.sourceHealth.state),
        liveAllowed: false,
      });
      expect(status.endpointCount).toBeGreaterThan(0);
      expect(status.mode).not.toBe('live');
      expect(fixedStates).toContain(status.sourceHealth.state);
      expect(status.sourceHealth).toBe(FIXED_HEALTH[status.sourceHealth.state as FixedHealthState]);
      expect(status.sourceHealth.as_of).toBe(FIXED_INSTANT);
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

import { describe, expect, it } from 'vitest';
import { describeSession, MISSING_MEMBERSHIP_LINE } from './describeSession';

const readiness = { field_families_count: 4, registration_points_count: 2 };

describe('describeSession', () => {
  it.each([
    [
      'roles and readiness',
      { roles: ['owner', 'supervisor'], pilot_readiness: readiness },
      'Sesion snapshot: owner + supervisor; 4 families; 2 puntos.',
    ],
    [
      'one role',
      { roles: ['owner'], pilot_readiness: readiness },
      'Sesion snapshot: owner; 4 families; 2 puntos.',
    ],
    [
      'no roles',
      { roles: [], pilot_readiness: readiness },
      'Sesion snapshot: sin rol; 4 families; 2 puntos.',
    ],
    [
      'empty readiness',
      { roles: ['owner'], pilot_readiness: {} },
      'Sesion snapshot: owner; 0 families; 0 puntos.',
    ],
    [
      'counts that are not numbers',
      {
        roles: ['owner'],
        pilot_readiness: { field_families_count: '4', registration_points_count: null },
      },
      'Sesion snapshot: owner; 0 families; 0 puntos.',
    ],
    [
      'roles that are not texts',
      { roles: [{ name: 'owner' }, 7, 'auditor'], pilot_readiness: readiness },
      'Sesion snapshot: auditor; 4 families; 2 puntos.',
    ],
    [
      'markup in a role',
      { roles: ['<b>owner</b>'], pilot_readiness: readiness },
      'Sesion snapshot: <b>owner</b>; 4 families; 2 puntos.',
    ],
    [
      'membership missing, whatever the roles',
      { membership_status: 'missing', roles: ['owner'], pilot_readiness: readiness },
      MISSING_MEMBERSHIP_LINE,
    ],
    ['membership missing alone', { membership_status: 'missing' }, MISSING_MEMBERSHIP_LINE],
    [
      'another membership status',
      { membership_status: 'active', roles: ['owner'], pilot_readiness: readiness },
      'Sesion snapshot: owner; 4 families; 2 puntos.',
    ],
  ])('%s', (_, data, line) => {
    expect(describeSession(data)).toBe(line);
  });

  it.each([
    ['no roles member', { pilot_readiness: readiness }],
    ['no readiness member', { roles: ['owner'] }],
    ['roles not a list', { roles: 'owner', pilot_readiness: readiness }],
    ['readiness not an object', { roles: ['owner'], pilot_readiness: [4, 2] }],
    ['null', null],
    ['a list', [{ roles: [] }]],
    ['a text', 'Sesion snapshot'],
    ['"Missing" in another case', { membership_status: 'Missing' }],
  ])('leaves the line unchanged for %s', (_, data) => {
    expect(describeSession(data)).toBeNull();
  });

  it('reads the sentence for missing membership exactly', () => {
    expect(MISSING_MEMBERSHIP_LINE).toBe(
      'Sin membresia real para este actor; falta crear persona y membresia.',
    );
  });
});

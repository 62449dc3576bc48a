import { beforeEach, describe, expect, it } from 'vitest';
import { LOCAL_KEYS } from './keys';
import {
  BUILT_IN_PILOT_TENANTS,
  PILOT_ACTOR_ID,
  createLocalProject,
  currentPilotSelection,
  loadPilotTenants,
  projectSlug,
  selectPilotTenant,
} from './pilot-tenants';
import { failure } from '../outcome/outcome';

// A project that must be created: its selection.
function projectNamed(name: string) {
  const created = createLocalProject(name);
  if (!created.ok) throw new Error(created.code);
  return created.value;
}

const keysOf = () => loadPilotTenants().map((tenant) => tenant.key);
const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

beforeEach(() => localStorage.clear());

it('with empty storage lists the two built-in pilots and selects the first', () => {
  expect(loadPilotTenants()).toEqual([
    {
      actorId: '00000000-0000-4000-8000-000000000001',
      badge: 'Ostrel · piloto controlado',
      detail:
        'Tenant real de prueba controlada; listo para conectar owner, roles y puntos operativos.',
      key: 'ostrel',
      name: 'Ostrel',
      sourceState: 'controlled',
      tenantId: '05e70000-0000-4000-8000-000000000001',
    },
    expect.objectContaining({
      key: 'dunmara',
      badge: 'Dunmara · piloto controlado',
      tenantId: 'd0a70000-0000-4000-8000-000000000002',
      actorId: PILOT_ACTOR_ID,
    }),
  ]);
  expect(currentPilotSelection()).toEqual({
    actorId: PILOT_ACTOR_ID,
    tenant: BUILT_IN_PILOT_TENANTS[0],
    tenantId: '05e70000-0000-4000-8000-000000000001',
  });
});

const valid = { key: 'local-a', name: 'A', tenantId: 'local-1', actorId: PILOT_ACTOR_ID };

describe('stored local projects', () => {
  it.each<[string, string, string[]]>([
    ['an object instead of an array is ignored', JSON.stringify(valid), []],
    ['text that is not JSON is ignored', '[{"key":', []],
    ['a number is ignored', '7', []],
    [
      'an entry lacking actorId is not listed',
      JSON.stringify([{ ...valid, actorId: undefined }]),
      [],
    ],
    ['an entry with a numeric name is not listed', JSON.stringify([{ ...valid, name: 5 }]), []],
    ['null and text entries are skipped', JSON.stringify([null, 'local-x', valid]), ['local-a']],
    [
      'valid entries follow the pilots in stored order',
      JSON.stringify([{ ...valid, key: 'local-b' }, valid]),
      ['local-b', 'local-a'],
    ],
  ])('%s', (_, stored, expected) => {
    localStorage.setItem(LOCAL_KEYS.customPilotTenants, stored);
    expect(keysOf()).toEqual(['ostrel', 'dunmara', ...expected]);
  });

  it('fills display members that are missing or not texts', () => {
    localStorage.setItem(
      LOCAL_KEYS.customPilotTenants,
      JSON.stringify([{ ...valid, detail: { html: '<b>x</b>' }, sourceState: 'owned' }]),
    );
    expect(loadPilotTenants()[2]).toEqual({
      ...valid,
      badge: 'A · proyecto local controlado',
      detail:
        'Proyecto creado localmente para prueba controlada; pendiente de vincular a backend real.',
      sourceState: 'local',
    });
  });
});

describe('selection', () => {
  it.each([
    ['a stored key that no longer exists', 'local-gone'],
    ['an empty stored key', ''],
    ['a huge stored key', 'k'.repeat(100_000)],
  ])('%s selects the first built-in pilot', (_, stored) => {
    localStorage.setItem(LOCAL_KEYS.pilotTenant, stored);
    expect(currentPilotSelection().tenant.key).toBe('ostrel');
  });

  it('stores the chosen key, or the default key for an unknown one', () => {
    expect(selectPilotTenant('dunmara').tenantId).toBe('d0a70000-0000-4000-8000-000000000002');
    expect(localStorage.getItem(LOCAL_KEYS.pilotTenant)).toBe('dunmara');
    expect(selectPilotTenant('nope').tenant.key).toBe('ostrel');
    expect(localStorage.getItem(LOCAL_KEYS.pilotTenant)).toBe('ostrel');
  });
});

describe('createLocalProject', () => {
  it.each([
    ['Almacén Norte', 'almac-n-norte'],
    ['  Ruta 5  ', 'ruta-5'],
    ['¡Ñandú!', 'and'],
    ['--a--b--', 'a-b'],
    ['???', ''],
  ])('slug of %j is %j', (name, slug) => {
    expect(projectSlug(name.trim())).toBe(slug);
  });

  it('keys a name without letters or digits by the current time', () => {
    const before = Date.now();
    const key = projectNamed('???').tenant.key;
    const stamp = Number(key.slice('local-'.length));
    expect(key).toMatch(/^local-\d+$/);
    expect(stamp).toBeGreaterThanOrEqual(before);
    expect(stamp).toBeLessThanOrEqual(Date.now());
  });

  it.each(['', '   ', '\n\t'])('fails for the blank name %j and stores nothing', (name) => {
    expect(createLocalProject(name)).toEqual(failure('project_name_required'));
    expect(localStorage.length).toBe(0);
  });

  it('appends, selects and persists new projects; selecting a pilot keeps them', () => {
    const first = projectNamed('Ruta 5');
    const second = projectNamed('  Almacén Norte ');
    expect(second).toEqual({
      actorId: PILOT_ACTOR_ID,
      tenantId: second.tenant.tenantId,
      tenant: {
        actorId: PILOT_ACTOR_ID,
        badge: 'Almacén Norte · proyecto local controlado',
        detail:
          'Proyecto creado localmente para prueba controlada; pendiente de vincular a backend real.',
        key: 'local-almac-n-norte',
        name: 'Almacén Norte',
        sourceState: 'local',
        tenantId: second.tenant.tenantId,
      },
    });
    expect(second.tenantId.slice('local-'.length)).toMatch(UUID_V4);
    expect(second.tenantId).not.toBe(first.tenantId);

    expect(keysOf()).toEqual(['ostrel', 'dunmara', 'local-ruta-5', 'local-almac-n-norte']);
    expect(currentPilotSelection()).toEqual(second);

    selectPilotTenant('dunmara');
    expect(keysOf()).toEqual(['ostrel', 'dunmara', 'local-ruta-5', 'local-almac-n-norte']);
    expect(selectPilotTenant('local-ruta-5')).toEqual(first);
  });

  it('drops stored entries without the local prefix when it rewrites the list', () => {
    localStorage.setItem(
      LOCAL_KEYS.customPilotTenants,
      JSON.stringify([{ ...valid, key: 'planted' }, valid]),
    );
    projectNamed('Nuevo');
    expect(keysOf()).toEqual(['ostrel', 'dunmara', 'local-a', 'local-nuevo']);
  });

  it('gives a repeated slug a numbered key so each project stays selectable', () => {
    const a = projectNamed('Ruta 5');
    const b = projectNamed('ruta-5');
    const c = projectNamed('RUTA 5!');
    expect([a, b, c].map((s) => s.tenant.key)).toEqual([
      'local-ruta-5',
      'local-ruta-5-2',
      'local-ruta-5-3',
    ]);
    expect(selectPilotTenant('local-ruta-5-2').tenant.name).toBe('ruta-5');
  });
});

// Pilot tenants: the built-in companies the shell is prepared to show, plus
// the projects the user created locally, and the current choice among them.
//
// Every operation is synchronous and never throws, except
// `createLocalProject`, which throws Error("project_name_required") for a
// blank name. Unreadable or malformed stored values fall back: the tenant list
// to the built-in pilots, the selection to the first built-in pilot.
import type { Outcome } from '../outcome/outcome';
import { failure, success } from '../outcome/outcome';
import { randomUuid } from '../contracts/random-uuid';
import { readLocal, writeLocal } from './browser-storage';
import { LOCAL_KEYS } from './keys';

export type PilotSourceState = 'controlled' | 'local';

export interface PilotTenant {
  readonly actorId: string;
  readonly badge: string;
  readonly detail: string;
  readonly key: string;
  readonly name: string;
  readonly sourceState: PilotSourceState;
  readonly tenantId: string;
}

export interface PilotSelection {
  readonly actorId: string;
  readonly tenant: PilotTenant;
  readonly tenantId: string;
}

/** Error code of `createLocalProject` for a name that is blank after trimming. */
export const PROJECT_NAME_REQUIRED = 'project_name_required';

/** Prefix of every local project's `key` and `tenantId`. */
export const LOCAL_PROJECT_PREFIX = 'local-';

/** The actor id every pilot and local project shares. */
export const PILOT_ACTOR_ID = '00000000-0000-4000-8000-000000000001';

const PILOT_DETAIL =
  'Tenant real de prueba controlada; listo para conectar owner, roles y puntos operativos.';
const LOCAL_PROJECT_DETAIL =
  'Proyecto creado localmente para prueba controlada; pendiente de vincular a backend real.';

function builtIn(key: string, name: string, tenantId: string): PilotTenant {
  return Object.freeze({
    actorId: PILOT_ACTOR_ID,
    badge: `${name} · piloto controlado`,
    detail: PILOT_DETAIL,
    key,
    name,
    sourceState: 'controlled',
    tenantId,
  });
}

/** The built-in pilots, in switcher order; the first is the default. */
export const BUILT_IN_PILOT_TENANTS: readonly PilotTenant[] = Object.freeze([
  builtIn('ostrel', 'Ostrel', '05e70000-0000-4000-8000-000000000001'),
  builtIn('dunmara', 'Dunmara', 'd0a70000-0000-4000-8000-000000000002'),
]);

const DEFAULT_PILOT = BUILT_IN_PILOT_TENANTS[0] as PilotTenant;

function localBadge(name: string): string {
  return `${name} · proyecto local controlado`;
}

// A stored entry counts when its four identifying members are texts. The
// display members are filled in when missing or not texts, so that a planted
// object never reaches the switcher or the status row as something other
// than text.
function storedTenant(entry: unknown): PilotTenant | null {
  if (typeof entry !== 'object' || entry === null) return null;
  const record = entry as Record<string, unknown>;
  const { key, name, tenantId, actorId, badge, detail, sourceState } = record;
  if (
    typeof key !== 'string' ||
    typeof name !== 'string' ||
    typeof tenantId !== 'string' ||
    typeof actorId !== 'string'
  ) {
    return null;
  }
  return {
    actorId,
    badge: typeof badge === 'string' ? badge : localBadge(name),
    detail: typeof detail === 'string' ? detail : LOCAL_PROJECT_DETAIL,
    key,
    name,
    sourceState: sourceState === 'controlled' ? 'controlled' : 'local',
    tenantId,
  };
}

/** The built-in pilots followed by the valid stored local projects, in stored order. */
export function loadPilotTenants(): PilotTenant[] {
  const text = readLocal(LOCAL_KEYS.customPilotTenants);
  if (text === null) return [...BUILT_IN_PILOT_TENANTS];
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return [...BUILT_IN_PILOT_TENANTS];
  }
  if (!Array.isArray(stored)) return [...BUILT_IN_PILOT_TENANTS];
  const kept: PilotTenant[] = [];
  for (const entry of stored) {
    const tenant = storedTenant(entry);
    if (tenant) kept.push(tenant);
  }
  return [...BUILT_IN_PILOT_TENANTS, ...kept];
}

function findTenant(tenants: readonly PilotTenant[], key: string | null | undefined): PilotTenant {
  return (key ? tenants.find((tenant) => tenant.key === key) : undefined) ?? DEFAULT_PILOT;
}

function selectionOf(tenant: PilotTenant): PilotSelection {
  return { actorId: tenant.actorId, tenant, tenantId: tenant.tenantId };
}

/** The selection for the stored pilot key; the first built-in pilot when it matches nothing. */
export function currentPilotSelection(): PilotSelection {
  return selectionOf(findTenant(loadPilotTenants(), readLocal(LOCAL_KEYS.pilotTenant)));
}

/** Selects the tenant with `key` (the first built-in pilot when none has it) and stores its key. */
export function selectPilotTenant(key: string): PilotSelection {
  const tenant = findTenant(loadPilotTenants(), key);
  writeLocal(LOCAL_KEYS.pilotTenant, tenant.key);
  return selectionOf(tenant);
}

/**
 * Lower case; each run of characters other than a-z and 0-9 (accented
 * letters and "ñ" included) becomes one "-"; one leading and one trailing "-"
 * are dropped. "Almacén Norte" → "almac-n-norte".
 */
export function projectSlug(name: string): string {
  return name
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-/, '')
    .replace(/-$/, '');
}

// Keys stay unique: a second project whose slug is taken gets "-2", "-3", ...
// so that every created project can still be selected after a reload (a
// lookup by key finds only the first entry with that key).
function uniqueKey(base: string, tenants: readonly PilotTenant[]): string {
  const taken = new Set(tenants.map((tenant) => tenant.key));
  if (!taken.has(base)) return base;
  let suffix = 2;
  while (taken.has(`${base}-${suffix}`)) suffix += 1;
  return `${base}-${suffix}`;
}

/**
 * Stores a new local project named `name` (trimmed), selects it and answers
 * its selection; fails with "project_name_required" for a blank name.
 */
export function createLocalProject(name: string): Outcome<PilotSelection> {
  const trimmed = typeof name === 'string' ? name.trim() : '';
  if (!trimmed) return failure(PROJECT_NAME_REQUIRED);
  const slug = projectSlug(trimmed);
  const locals = loadPilotTenants().filter((tenant) => tenant.key.startsWith(LOCAL_PROJECT_PREFIX));
  const tenant: PilotTenant = {
    actorId: PILOT_ACTOR_ID,
    badge: localBadge(trimmed),
    detail: LOCAL_PROJECT_DETAIL,
    key: uniqueKey(`${LOCAL_PROJECT_PREFIX}${slug || Date.now()}`, locals),
    name: trimmed,
    sourceState: 'local',
    tenantId: `${LOCAL_PROJECT_PREFIX}${randomUuid()}`,
  };
  writeLocal(LOCAL_KEYS.customPilotTenants, JSON.stringify([...locals, tenant]));
  writeLocal(LOCAL_KEYS.pilotTenant, tenant.key);
  return success(selectionOf(tenant));
}

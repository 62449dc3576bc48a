// Module keys, route slugs and the reading of the location hash.
//
// Pure and total: every text maps to a module key (unknown and empty texts
// to the default route), so the frame never renders an empty canvas.
// Lookups go through a Map, so texts such as "constructor" or "__proto__"
// match nothing instead of reaching an object's prototype.

/** The nine modules, in sidebar order. */
export const MODULE_KEYS = [
  'welcome',
  'chat',
  'evidence',
  'field',
  'workspace',
  'canvas',
  'log',
  'manager',
  'evaluation',
] as const;

export type ModuleKey = (typeof MODULE_KEYS)[number];

/** The route every unknown or empty hash selects. */
export const DEFAULT_ROUTE: ModuleKey = 'welcome';

/** The Spanish slug written into the hash for each module. */
export const ROUTE_SLUGS: Readonly<Record<ModuleKey, string>> = Object.freeze({
  welcome: 'welcome',
  chat: 'chat-principal',
  evidence: 'escenarios',
  field: 'field-core',
  workspace: 'workspace',
  canvas: 'lienzo',
  log: 'bitacora',
  manager: 'gestor',
  evaluation: 'evaluacion',
});

// Every slug and every key as itself; nothing else. The screens' folder
// names (scenarios, rezera) are not keys: "#rezera" opens Welcome.
const LOOKUP: ReadonlyMap<string, ModuleKey> = new Map<string, ModuleKey>([
  ...MODULE_KEYS.map((key) => [ROUTE_SLUGS[key], key] as const),
  ...MODULE_KEYS.map((key) => [key, key] as const),
]);

/** The module a slug or key names; null for any other text. */
export function lookupRoute(text: string): ModuleKey | null {
  return LOOKUP.get(text) ?? null;
}

/** The route a location hash selects: its text after the leading "#", else the default. */
export function routeFromHash(hash: string): ModuleKey {
  const text = hash.startsWith('#') ? hash.slice(1) : hash;
  return lookupRoute(text) ?? DEFAULT_ROUTE;
}

/** The hash written for a module: "#" followed by its slug. */
export function hashOf(key: ModuleKey): string {
  return `#${ROUTE_SLUGS[key]}`;
}

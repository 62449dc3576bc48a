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
  'scenarios',
  'field',
  'workspace',
  'lienzo',
  'log',
  'rezera',
  'evaluation',
] as const;

export type ModuleKey = (typeof MODULE_KEYS)[number];

/** The route every unknown or empty hash selects. */
export const DEFAULT_ROUTE: ModuleKey = 'welcome';

/** The Spanish slug written into the hash for each module. */
export const ROUTE_SLUGS: Readonly<Record<ModuleKey, string>> = Object.freeze({
  welcome: 'welcome',
  chat: 'chat-principal',
  scenarios: 'escenarios',
  field: 'field-core',
  workspace: 'workspace',
  lienzo: 'lienzo',
  log: 'bitacora',
  rezera: 'gestor',
  evaluation: 'evaluacion',
});

// Keys the modules had before they were named as the sidebar names them;
// links and bookmarks written with them keep opening the same module.
const FORMER_KEYS: readonly (readonly [string, ModuleKey])[] = [
  ['evidence', 'scenarios'],
  ['canvas', 'lienzo'],
  ['manager', 'rezera'],
];

// Every slug, every key as itself, and the former keys.
const LOOKUP: ReadonlyMap<string, ModuleKey> = new Map<string, ModuleKey>([
  ...MODULE_KEYS.map((key) => [ROUTE_SLUGS[key], key] as const),
  ...MODULE_KEYS.map((key) => [key, key] as const),
  ...FORMER_KEYS,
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

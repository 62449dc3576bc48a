import { describe, expect, it } from 'vitest';
import { hashOf, lookupRoute, MODULE_KEYS, routeFromHash, ROUTE_SLUGS } from './routes';

describe('routeFromHash', () => {
  // The addresses users keep in links and bookmarks: listed as they are written.
  it.each([
    ['#welcome', 'welcome'],
    ['#chat-principal', 'chat'],
    ['#escenarios', 'evidence'],
    ['#field-core', 'field'],
    ['#workspace', 'workspace'],
    ['#lienzo', 'canvas'],
    ['#bitacora', 'log'],
    ['#gestor', 'manager'],
    ['#evaluacion', 'evaluation'],
    // the keys name their modules too
    ['#evidence', 'evidence'],
    ['#canvas', 'canvas'],
    ['#manager', 'manager'],
    ['#log', 'log'],
    // anything else is Welcome, the screens' folder names included
    ['#scenarios', 'welcome'],
    ['#rezera', 'welcome'],
    ['', 'welcome'],
    ['#', 'welcome'],
    ['#nada', 'welcome'],
    ['#Bitacora', 'welcome'],
    ['#bitácora', 'welcome'],
    ['#bit%C3%A1cora', 'welcome'],
    ['#bitacora/', 'welcome'],
    ['# bitacora', 'welcome'],
    ['##bitacora', 'welcome'],
    ['#constructor', 'welcome'],
    ['#__proto__', 'welcome'],
    ['#toString', 'welcome'],
    // a hash read without its "#" works the same
    ['bitacora', 'log'],
  ])('%j opens %s', (hash, route) => {
    expect(routeFromHash(hash)).toBe(route);
  });
});

describe('slugs', () => {
  it('gives every module a distinct slug that leads back to it', () => {
    const slugs = MODULE_KEYS.map((key) => ROUTE_SLUGS[key]);
    expect(new Set(slugs).size).toBe(MODULE_KEYS.length);
    for (const key of MODULE_KEYS) {
      expect(hashOf(key)).toBe(`#${ROUTE_SLUGS[key]}`);
      expect(routeFromHash(hashOf(key))).toBe(key);
    }
  });

  it.each(MODULE_KEYS)('the key %j names its module too', (key) => {
    expect(routeFromHash(`#${key}`)).toBe(key);
  });

  it('knows no route for texts other than slugs and keys', () => {
    expect(lookupRoute('hasOwnProperty')).toBeNull();
    expect(lookupRoute('')).toBeNull();
  });
});

// The current module, kept in step with the location hash.
//
// - At start the route is read from the hash; an empty hash is then replaced
//   by "#welcome" (an unknown one is left in place and shows Welcome).
// - Navigating sets the route and replaces the history entry's URL with the
//   module's slug: no new history entry and no hash-change event.
// - A typed or pasted hash, or history navigation, re-reads the route.
// - On every route change the window and the content canvas scroll back to
//   the top-left.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { RefObject } from 'preact';
import type { ModuleKey } from './routes';
import { DEFAULT_ROUTE, hashOf, routeFromHash } from './routes';

function replaceHash(hash: string): void {
  try {
    history.replaceState(history.state, '', hash);
  } catch {
    // An opaque or sandboxed document refuses URL changes; the route still applies.
  }
}

export function useRoute(canvas: RefObject<HTMLElement | null>) {
  const [route, setRoute] = useState<ModuleKey>(() => routeFromHash(location.hash));

  useEffect(() => {
    if (!location.hash) replaceHash(hashOf(DEFAULT_ROUTE));
    const onHashChange = () => setRoute(routeFromHash(location.hash));
    window.addEventListener('hashchange', onHashChange);
    return () => window.removeEventListener('hashchange', onHashChange);
  }, []);

  // Only a change resets: at mount nothing has scrolled yet, and touching
  // scroll positions would force a layout inside the first render.
  const shown = useRef(route);
  useLayoutEffect(() => {
    if (shown.current === route) return;
    shown.current = route;
    window.scrollTo(0, 0);
    const element = canvas.current;
    if (element) {
      element.scrollTop = 0;
      element.scrollLeft = 0;
    }
  }, [route, canvas]);

  const navigate = useCallback((key: ModuleKey) => {
    setRoute(key);
    replaceHash(hashOf(key));
  }, []);

  return { route, navigate };
}

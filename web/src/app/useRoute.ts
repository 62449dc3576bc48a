// The current route, kept in step with the location hash. The route itself
// is the frame state's `route` slice; this file does the hash and scroll work.
//
// - At start the route is read from the hash (`initialFrameState`); an empty
//   hash is then replaced by "#welcome" (an unknown one is left in place and
//   shows Welcome).
// - Navigating sets the route and replaces the history entry's URL with the
//   module's slug: no new history entry and no hash-change event.
// - A typed or pasted hash, or history navigation, re-reads the route.
// - On every route change the window and the content canvas scroll back to
//   the top-left.
import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import type { RefObject } from 'preact';
import type { FrameAction } from './frame-state';
import type { ModuleKey } from './routes';
import { DEFAULT_ROUTE, hashOf, routeFromHash } from './routes';

type Dispatch = (action: FrameAction) => void;

function replaceHash(hash: string): void {
  try {
    history.replaceState(history.state, '', hash);
  } catch {
    // An opaque or sandboxed document refuses URL changes; the route still applies.
  }
}

/** Sets the route and writes its slug into the hash. */
export function navigateTo(dispatch: Dispatch, key: ModuleKey): void {
  dispatch({ type: 'route', route: key });
  replaceHash(hashOf(key));
}

/** Follows hash changes into the route and resets scrolling when the route changes. */
export function useRouteSync(
  canvas: RefObject<HTMLElement | null>,
  route: ModuleKey,
  dispatch: Dispatch,
): void {
  useEffect(() => {
    if (!location.hash) replaceHash(hashOf(DEFAULT_ROUTE));
    const onHashChange = () => dispatch({ type: 'route', route: routeFromHash(location.hash) });
    window.addEventListener('hashchange', onHashChange);
    return () => window.removeEventListener('hashchange', onHashChange);
  }, [dispatch]);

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
}

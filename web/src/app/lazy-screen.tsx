// A screen whose code ships as a chunk of its own, so that the first paint
// only waits for the start screen. The chunk is fetched on the screen's first
// use or by preload() (the frame calls it after its first paint); once it is
// in, the screen draws at once, with no waiting frame on a later switch. A
// chunk that cannot be fetched shows the screen's error card; the next visit
// tries again.
import type { ComponentType } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { ErrorCard, errorDetail } from './ErrorCard';
import { SCREEN_ERROR_TEXT, SCREEN_ERROR_TITLE } from './ScreenBoundary';
import { SCREEN_LOADING_TEXT } from './screen-loading';

export { SCREEN_LOADING_TEXT };

export interface LazyScreen<P extends object> {
  /** Draws the screen, fetching its chunk first when needed. */
  readonly Screen: ComponentType<P>;
  /** Fetches the chunk; resolves when it is in, rejects when it cannot be. */
  readonly preload: () => Promise<unknown>;
}

type Outcome = { readonly loaded: true } | { readonly loaded: false; readonly error: unknown };

export function lazyScreen<P extends object>(
  importScreen: () => Promise<ComponentType<P>>,
): LazyScreen<P> {
  let screen: ComponentType<P> | undefined;
  let pending: Promise<ComponentType<P>> | undefined;

  // One fetch at a time, shared by every caller; a failed one is forgotten
  // so that the next call fetches again.
  const preload = () =>
    (pending ??= importScreen().then(
      (loaded) => (screen = loaded),
      (error: unknown) => {
        pending = undefined;
        throw error;
      },
    ));

  function Screen(props: P) {
    const [outcome, setOutcome] = useState<Outcome>();
    useEffect(() => {
      if (screen) return;
      let mounted = true;
      preload().then(
        () => mounted && setOutcome({ loaded: true }),
        (error: unknown) => mounted && setOutcome({ loaded: false, error }),
      );
      return () => {
        mounted = false;
      };
    }, []);
    if (screen) {
      const Loaded = screen;
      return <Loaded {...props} />;
    }
    if (outcome && !outcome.loaded) {
      return (
        <ErrorCard
          title={SCREEN_ERROR_TITLE}
          text={SCREEN_ERROR_TEXT}
          detail={errorDetail(outcome.error)}
        />
      );
    }
    return <p role="status">{SCREEN_LOADING_TEXT}</p>;
  }

  return { Screen, preload };
}

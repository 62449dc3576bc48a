import { act, cleanup, render, screen } from '@testing-library/preact';
import type { ComponentType } from 'preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { lazyScreen, SCREEN_LOADING_TEXT } from './lazy-screen';
import { SCREEN_ERROR_TITLE } from './ScreenBoundary';
import { held } from '../testing/held';

function Greeting({ name }: { name: string }) {
  return <h1>Hola {name}</h1>;
}

// A lazy screen whose chunk arrives (or fails) when the test says, one
// fetch per call of the importer.
function heldScreen() {
  const fetches: ReturnType<typeof held<ComponentType<{ name: string }>>>[] = [];
  const importer = vi.fn(() => {
    const fetch = held<ComponentType<{ name: string }>>();
    fetches.push(fetch);
    return fetch.promise;
  });
  return { ...lazyScreen(importer), importer, fetches };
}

// Lets settled promises' callbacks run and the screen re-render.
const settle = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));

const heading = () => screen.queryByRole('heading', { level: 1 })?.textContent ?? null;
const status = () => screen.queryByRole('status')?.textContent ?? null;
const alertCard = () => screen.queryByRole('alert');

afterEach(cleanup);

describe('a lazy screen', () => {
  it('says it is opening until its chunk arrives, then draws with its props', async () => {
    const lazy = heldScreen();
    render(<lazy.Screen name="Ana" />);
    expect(status()).toBe(SCREEN_LOADING_TEXT);
    expect(heading()).toBeNull();

    lazy.fetches[0]!.resolve(Greeting);
    await settle();
    expect(status()).toBeNull();
    expect(heading()).toBe('Hola Ana');
  });

  it('shows the screen error card when its chunk fails, and fetches again on the next visit', async () => {
    const lazy = heldScreen();
    const first = render(<lazy.Screen name="Ana" />);
    lazy.fetches[0]!.reject(new Error('Failed to fetch dynamically imported module'));
    await settle();
    const card = alertCard()!;
    expect(screen.getByRole('heading', { name: SCREEN_ERROR_TITLE })).toBeTruthy();
    expect(card.textContent).toContain('Failed to fetch dynamically imported module');
    first.unmount();

    render(<lazy.Screen name="Ana" />);
    expect(lazy.importer).toHaveBeenCalledTimes(2);
    expect(status()).toBe(SCREEN_LOADING_TEXT);
    lazy.fetches[1]!.resolve(Greeting);
    await settle();
    expect(alertCard()).toBeNull();
    expect(heading()).toBe('Hola Ana');
  });

  // The losing order: the user leaves before the chunk is in. Nothing is
  // drawn into the screen that is gone, and the next visit draws at once.
  it.each([
    [
      'arrives',
      (fetch: ReturnType<typeof held<ComponentType<{ name: string }>>>) => fetch.resolve(Greeting),
    ],
    [
      'fails',
      (fetch: ReturnType<typeof held<ComponentType<{ name: string }>>>) =>
        fetch.reject(new Error('sin red')),
    ],
  ])('when the chunk %s after the screen was left, the page stays quiet', async (_, finish) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const lazy = heldScreen();
    render(<lazy.Screen name="Ana" />).unmount();
    finish(lazy.fetches[0]!);
    await settle();
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
  });

  it('draws at once, with no fetch, once the chunk is in', async () => {
    const lazy = heldScreen();
    render(<lazy.Screen name="Ana" />).unmount();
    lazy.fetches[0]!.resolve(Greeting);
    await settle();

    render(<lazy.Screen name="Luis" />);
    expect(heading()).toBe('Hola Luis');
    expect(status()).toBeNull();
    expect(lazy.importer).toHaveBeenCalledTimes(1);
  });

  it('shares one fetch between the background preload and a visit that overlaps it', async () => {
    const lazy = heldScreen();
    const preloaded = lazy.preload();
    render(<lazy.Screen name="Ana" />);
    const again = lazy.preload();
    expect(lazy.importer).toHaveBeenCalledTimes(1);

    lazy.fetches[0]!.resolve(Greeting);
    await Promise.all([preloaded, again]);
    await settle();
    expect(heading()).toBe('Hola Ana');
  });

  it('lets a failed preload be tried again, by a visit or another preload', async () => {
    const lazy = heldScreen();
    const failed = lazy.preload();
    lazy.fetches[0]!.reject(new Error('sin red'));
    await expect(failed).rejects.toThrow('sin red');

    const retried = lazy.preload();
    expect(lazy.importer).toHaveBeenCalledTimes(2);
    lazy.fetches[1]!.resolve(Greeting);
    await retried;
    render(<lazy.Screen name="Ana" />);
    expect(heading()).toBe('Hola Ana');
  });
});

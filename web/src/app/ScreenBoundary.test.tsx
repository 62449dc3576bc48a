import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { useEffect } from 'preact/hooks';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadSampleDay } from '../sample-day';
import { UNCONFIGURED_BACKEND } from '../testing/backend-answers';
import { AppFrame } from './AppFrame';
import { DEFAULT_SERVICES } from './frame-services';
import { MODULES } from './modules';
import type { ModuleKey } from './routes';
import { hashOf, MODULE_KEYS } from './routes';
import { SCREEN_ERROR_TITLE } from './ScreenBoundary';
import type { ScreenTable } from './screens';
import { preloadScreens, SCREENS } from './screens';

const services = { ...DEFAULT_SERVICES, requestSession: async () => UNCONFIGURED_BACKEND };

function renderFrameAt(route: ModuleKey, screens: ScreenTable) {
  history.replaceState(null, '', hashOf(route));
  const view = render(<AppFrame day={loadSampleDay()} services={services} screens={screens} />);
  return view.container.firstElementChild as HTMLElement;
}

const canvas = () => screen.getByRole('main', { name: 'Lienzo de contenido Tavimek' });
const nav = () => screen.getByRole('navigation', { name: 'Navegacion Tavimek' });
const labelOf = (key: ModuleKey) => MODULES.find((entry) => entry.key === key)!.label;
const goTo = (key: ModuleKey) =>
  fireEvent.click(within(nav()).getByRole('button', { name: labelOf(key) }));

function Broken(): never {
  throw new Error('pantalla_rota');
}

// Another module to move to, and how its screen is recognised in the canvas.
const elsewhere = (route: ModuleKey): [ModuleKey, string] =>
  route === 'log' ? ['evaluation', 'Calidad operativa'] : ['log', 'Bitácora'];

function expectErrorCard() {
  const card = within(canvas()).getByRole('alert');
  expect(within(card).getByRole('heading', { name: SCREEN_ERROR_TITLE })).toBeTruthy();
  expect(card.textContent).toContain('pantalla_rota');
}

// The screens other than Welcome ship in a chunk the frame fetches after its
// first paint; here it is fetched first, as it is by the time anyone clicks,
// so that every screen draws at once (lazy-screen.test.tsx covers the wait).
beforeAll(() => preloadScreens());

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});

afterEach(cleanup);

describe('a screen that fails', () => {
  it.each(MODULE_KEYS.map((key) => [key]))(
    '%s: shows the error card in the canvas while the frame goes on working',
    (route) => {
      const frame = renderFrameAt(route, { ...SCREENS, [route]: Broken });
      expectErrorCard();
      // The sidebar and the top bar still work.
      expect(within(nav()).getByRole('button', { current: 'page' }).textContent).toContain(
        labelOf(route),
      );
      fireEvent.click(screen.getByRole('button', { name: 'Cambiar tema' }));
      expect(frame.dataset.theme).toBe('night');
      const [other, heading] = elsewhere(route);
      goTo(other);
      expect(within(canvas()).queryByRole('alert')).toBeNull();
      expect(within(canvas()).getByRole('heading', { level: 1 }).textContent).toBe(heading);
    },
  );

  it('gets a fresh try when the user leaves the module and comes back', () => {
    let attempts = 0;
    function FailsOnce() {
      attempts += 1;
      if (attempts === 1) throw new Error('pantalla_rota');
      return <p>Segundo intento</p>;
    }
    renderFrameAt('manager', { ...SCREENS, manager: FailsOnce });
    expectErrorCard();
    goTo('log');
    goTo('manager');
    expect(within(canvas()).queryByRole('alert')).toBeNull();
    expect(within(canvas()).getByText('Segundo intento')).toBeTruthy();
  });

  it('a failure in an effect after the first paint shows the card too', async () => {
    function FailsAfterPaint() {
      useEffect(() => {
        throw new Error('pantalla_rota');
      }, []);
      return <p>Primer dibujo</p>;
    }
    renderFrameAt('chat', { ...SCREENS, chat: FailsAfterPaint });
    await act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));
    expectErrorCard();
    expect(within(canvas()).queryByText('Primer dibujo')).toBeNull();
  });
});

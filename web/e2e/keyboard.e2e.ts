// The page with the keyboard alone, in Chromium: every element Tab reaches
// draws a visible focus ring (read from its computed style, against the same
// element unfocused), in both themes, on every module and inside every
// overlay; and a user who never touches the mouse can sign in, switch
// modules, open and close the settings sheet and the alerts panel, and send
// a chat message.

import type { Locator, Page } from '@playwright/test';
import { MODULES } from '../src/app/modules';
import { ROUTE_SLUGS } from '../src/app/routes';
import { canvas, expect, screenDrawn, test } from './fixtures';
import { paintedFrames } from './painted-frames';

type Theme = 'day' | 'night';

const nav = (page: Page) => page.getByRole('navigation', { name: 'Navegacion Tavimek' });
const frameRoot = (page: Page) => page.locator('#root > *');

async function openTheme(page: Page, theme: Theme, route: string) {
  await page.goto('about:blank');
  await page.goto(`/#${route}`);
  await expect(frameRoot(page)).toHaveAttribute('data-theme', /day|night/);
  if ((await frameRoot(page).getAttribute('data-theme')) !== theme) {
    // The toggle answers to Space, like any button.
    await page.getByRole('button', { name: 'Cambiar tema', exact: true }).focus();
    await page.keyboard.press('Space');
  }
  await expect(frameRoot(page)).toHaveAttribute('data-theme', theme);
  // Start from nothing focused, so the first Tab enters the page at its start.
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
}

/**
 * Remembers how every element looks unfocused, then presses Tab round the
 * page (or round an overlay, whose trap brings it back to the start) and
 * returns one line for each stop whose focus ring is missing: unchanged from
 * the unfocused look, or drawn with no width or no colour.
 */
async function stopsWithoutRing(page: Page, view: string): Promise<string[]> {
  await paintedFrames(page);
  await page.evaluate(() => {
    const ring = (element: Element) => {
      const style = getComputedStyle(element);
      return [style.outlineStyle, style.outlineWidth, style.outlineColor, style.boxShadow].join(
        ' | ',
      );
    };
    const unfocused = new WeakMap<Element, string>();
    for (const element of document.querySelectorAll('*')) unfocused.set(element, ring(element));
    Object.assign(window, { tabProbe: { ring, unfocused, seen: new Set<Element>() } });
  });
  const found: string[] = [];
  let stops = 0;
  for (let step = 0; step < 400; step += 1) {
    await page.keyboard.press('Tab');
    const stop = await page.evaluate(() => {
      const { ring, unfocused, seen } = (window as unknown as { tabProbe: TabProbe }).tabProbe;
      const element = document.activeElement;
      if (!element || element === document.body || seen.has(element)) return null;
      seen.add(element);
      const style = getComputedStyle(element);
      // Some colour in it that is not fully transparent.
      const opaque = (text: string) =>
        [...text.matchAll(/rgba?\(([^)]*)\)/g)].some((match) => {
          const parts = (match[1] ?? '').split(',').map(Number);
          return parts.length < 4 || (parts[3] ?? 0) > 0;
        });
      const outline =
        style.outlineStyle !== 'none' &&
        parseFloat(style.outlineWidth) > 0 &&
        opaque(style.outlineColor);
      const shadow = style.boxShadow !== 'none' && opaque(style.boxShadow);
      const name =
        element.getAttribute('aria-label') ??
        (element.textContent ?? '').trim().slice(0, 40) ??
        element.tagName;
      return {
        what: `${element.tagName.toLowerCase()} "${name}"`,
        changed: ring(element) !== unfocused.get(element),
        visible: outline || shadow,
      };
    });
    if (!stop) break;
    stops += 1;
    if (!stop.changed) found.push(`${view}: ${stop.what} looks the same focused`);
    else if (!stop.visible) found.push(`${view}: ${stop.what} has no visible ring`);
  }
  // Every view has controls; a round that stops at once has measured nothing.
  if (stops < 3) found.push(`${view}: Tab reached only ${stops} elements`);
  return found;
}

interface TabProbe {
  readonly ring: (element: Element) => string;
  readonly unfocused: WeakMap<Element, string>;
  readonly seen: Set<Element>;
}

/** The overlays and drawers a button opens, each Tabbed round on its own. */
const OVERLAYS: readonly { name: string; route: string; opener: (page: Page) => Locator }[] = [
  {
    name: 'settings sheet',
    route: ROUTE_SLUGS.chat,
    opener: (page) => page.getByRole('button', { name: 'Ajustes', exact: true }),
  },
  {
    name: 'alerts panel',
    route: ROUTE_SLUGS.welcome,
    opener: (page) => page.getByRole('button', { name: 'Alertas', exact: true }),
  },
  {
    name: 'goal dialog',
    route: ROUTE_SLUGS.workspace,
    opener: (page) => canvas(page).getByRole('button', { name: 'Crear meta + actividad' }),
  },
  {
    name: 'chat history drawer',
    route: ROUTE_SLUGS.chat,
    opener: (page) => canvas(page).getByRole('button', { name: 'Historial', exact: true }),
  },
];

for (const theme of ['day', 'night'] as const) {
  test(`every Tab stop of every module and overlay shows a focus ring in the ${theme} theme`, async ({
    page,
  }) => {
    test.setTimeout(300_000);
    await page.setViewportSize({ width: 1440, height: 940 });
    const found: string[] = [];
    for (const { key, label } of MODULES) {
      await openTheme(page, theme, ROUTE_SLUGS[key]);
      found.push(...(await stopsWithoutRing(page, label)));
    }
    for (const overlay of OVERLAYS) {
      await openTheme(page, theme, overlay.route);
      const opener = overlay.opener(page);
      await opener.focus();
      await page.keyboard.press('Enter');
      // The overlay takes focus once it has rendered; only then is it let go
      // of, so the unfocused look is read with nothing focused.
      await expect(opener).not.toBeFocused();
      await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
      found.push(...(await stopsWithoutRing(page, overlay.name)));
    }
    expect(found).toEqual([]);
  });
}

/** Presses `key` until `target` has focus; fails after `limit` presses. */
async function tabTo(page: Page, target: Locator, key: 'Tab' | 'Shift+Tab' = 'Tab', limit = 150) {
  for (let step = 0; step < limit; step += 1) {
    if (await target.evaluate((element) => element === document.activeElement)) return;
    await page.keyboard.press(key);
  }
  throw new Error(`${key} never reached ${target.toString()}`);
}

test('a keyboard-only user signs in, switches modules, opens overlays and sends a message', async ({
  page,
}) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1440, height: 940 });
  await page.goto(`/#${ROUTE_SLUGS.welcome}`);
  // Nothing below uses the mouse: only Tab, Shift+Tab, Enter, Space, Escape and typing.

  // Sign-in: the fields are filled in Tab order and Enter on "Entrar" submits.
  const access = canvas(page).getByRole('region', { name: 'Acceso owner' });
  const email = access.getByRole('textbox', { name: 'Email' });
  await tabTo(page, email);
  await page.keyboard.type('owner@empresa.mx');
  const password = access.getByLabel('Password');
  await tabTo(page, password);
  await page.keyboard.type('no-es-real');
  const status = access.getByRole('status');
  const hint = (await status.textContent()) ?? '';
  await tabTo(page, access.getByRole('button', { name: 'Entrar' }));
  await page.keyboard.press('Enter');
  await expect(email).toHaveValue('owner@empresa.mx');
  // The form answered (here: what is still missing), in place of its hint.
  await expect(status).not.toHaveText(hint);

  // The sidebar, reached backwards from the canvas; Enter opens the module.
  const chatEntry = nav(page).getByRole('button', { name: 'Chat Principal', exact: true });
  await tabTo(page, chatEntry, 'Shift+Tab');
  await page.keyboard.press('Enter');
  await expect(chatEntry).toHaveAttribute('aria-current', 'page');
  await expect(canvas(page).getByRole('heading', { level: 1 })).toHaveText(
    'Hola Pelko, ¿qué coordinamos hoy?',
  );

  // The settings sheet: Space opens it on its first field, Escape closes it
  // and gives focus back to "Ajustes".
  const settingsButton = page.getByRole('button', { name: 'Ajustes', exact: true });
  await tabTo(page, settingsButton, 'Shift+Tab');
  await page.keyboard.press('Space');
  const sheet = page.getByRole('complementary', { name: 'Ajustes Tavimek' });
  await expect(sheet.getByRole('combobox', { name: 'Proveedor' })).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(sheet).toHaveCount(0);
  await expect(settingsButton).toBeFocused();

  // The alerts panel: Enter opens it, a filter is pressed, Escape closes it.
  const alertsButton = page.getByRole('button', { name: 'Alertas', exact: true });
  await tabTo(page, alertsButton, 'Shift+Tab');
  await page.keyboard.press('Enter');
  const panel = page.getByRole('complementary', { name: 'Alertas Tavimek' });
  await expect(panel.getByRole('button', { name: 'Cerrar alertas' })).toBeFocused();
  const security = panel.getByRole('button', { name: 'Seguridad 1' });
  await tabTo(page, security);
  await page.keyboard.press('Space');
  await expect(security).toHaveAttribute('aria-pressed', 'true');
  await page.keyboard.press('Escape');
  await expect(panel).toHaveCount(0);
  await expect(alertsButton).toBeFocused();

  // A chat message: typed into the composer, sent with Enter on "Enviar".
  const composer = canvas(page).getByRole('textbox', {
    name: 'Cuéntale a Tavimek lo que quieres lograr',
  });
  await tabTo(page, composer);
  await page.keyboard.type('Estado de la ruta Qro');
  await tabTo(page, canvas(page).getByRole('button', { name: 'Enviar a Tavimek' }));
  await page.keyboard.press('Enter');
  await expect(
    canvas(page).getByRole('list', { name: 'Conversación' }).getByText('Estado de la ruta Qro'),
  ).toBeVisible();
  await expect(canvas(page).getByRole('heading', { level: 1 })).toHaveText('Tavimek');

  // And on to another module from there.
  const logEntry = nav(page).getByRole('button', { name: 'Bitácora', exact: true });
  await tabTo(page, logEntry, 'Shift+Tab');
  await page.keyboard.press('Enter');
  await expect(canvas(page).getByRole('heading', { level: 1 })).toHaveText('Bitácora');
});

// The screens' tab lists: one Tab stop on the selected tab, then Left and
// Right move and select (wrapping round), Home and End go to the ends.
const TAB_LISTS = [
  { name: 'Vistas Workspace', route: ROUTE_SLUGS.workspace },
  { name: 'Aplicaciones Field Core', route: ROUTE_SLUGS.field },
  { name: 'Vistas de Bitácora', route: ROUTE_SLUGS.log },
] as const;

for (const list of TAB_LISTS) {
  test(`the tab list "${list.name}" is one Tab stop and moves with the arrow keys`, async ({
    page,
  }) => {
    await page.goto(`/#${list.route}`);
    await screenDrawn(page);
    const tablist = canvas(page).getByRole('tablist', { name: list.name });
    const tabs = tablist.getByRole('tab');
    const count = await tabs.count();
    expect(count).toBeGreaterThan(2);
    const focusInList = () => tablist.evaluate((root) => root.contains(document.activeElement));

    // Tab stops on the selected tab (the first, on a fresh page), and the
    // next Tab leaves the list; Shift+Tab comes back to the same tab.
    await tabTo(page, tabs.first());
    await page.keyboard.press('Tab');
    expect(await focusInList()).toBe(false);
    await page.keyboard.press('Shift+Tab');
    await expect(tabs.first()).toBeFocused();

    for (const [key, index] of [
      ['ArrowRight', 1],
      ['End', count - 1],
      ['ArrowRight', 0],
      ['ArrowLeft', count - 1],
      ['Home', 0],
      ['ArrowRight', 1],
    ] as const) {
      await page.keyboard.press(key);
      await expect(tabs.nth(index), `${key} → tab ${index + 1}`).toBeFocused();
      await expect(tabs.nth(index)).toHaveAttribute('aria-selected', 'true');
    }

    // A tab chosen by the arrows is the list's one Tab stop from then on.
    await page.keyboard.press('Tab');
    expect(await focusInList()).toBe(false);
    await page.keyboard.press('Shift+Tab');
    await expect(tabs.nth(1)).toBeFocused();
  });
}

// The faces the browser really draws the design's text with, as the
// platform's font matching picked them: the interface family and the
// monospace family must be installed with the app (a missing one falls back
// silently to whatever the system has, which only a look at the glyphs
// would tell), and each weight the design asks for must come from its own
// face rather than a regular face thickened by the engine.

import type { Locator, Page } from '@playwright/test';
import { expect, test } from './fixtures';

interface DrawnFont {
  readonly familyName: string;
  readonly postScriptName: string;
}

const sidebar = (page: Page) => page.getByRole('navigation', { name: 'Navegacion Tavimek' });
const main = (page: Page) => page.getByRole('main', { name: 'Lienzo de contenido Tavimek' });

// What the user reads, and the face each must be drawn in.
const CASES: readonly (readonly [what: string, at: (page: Page) => Locator, face: string])[] = [
  [
    'Welcome headline (weight 950)',
    (page) => main(page).getByRole('heading', { name: /^Configura la empresa/ }),
    'Inter-Black',
  ],
  [
    'card title (weight 900)',
    (page) => main(page).getByRole('heading', { name: 'Acceso seguro para activar Tavimek' }),
    'Inter-Black',
  ],
  [
    "hero text (the frame's weight, 720)",
    (page) => main(page).getByText(/^El owner alimenta contexto/),
    'Inter-Bold',
  ],
  [
    'sidebar entry (weight 900)',
    (page) => sidebar(page).getByText('Chat Principal', { exact: true }),
    'Inter-Black',
  ],
  [
    'rail title, monospace (weight 900)',
    (page) => sidebar(page).getByText('Tavimek Workspace'),
    'LiberationMono-Bold',
  ],
  [
    'module context caption, monospace (weight 900)',
    (page) => main(page).getByText('Activacion tenant', { exact: true }).first(),
    'LiberationMono-Bold',
  ],
];

test('the design text is drawn in its own families and weights', async ({ page }) => {
  await page.setViewportSize({ width: 1440, height: 900 });
  await page.goto('/#welcome');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');

  // The fonts of the element's own text. DevTools finds nodes by selector, so
  // the element is marked for the moment of the question.
  async function drawnFonts(at: Locator): Promise<readonly DrawnFont[]> {
    await at.evaluate((el) => el.setAttribute('data-font-probe', ''));
    try {
      const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
      const { nodeId } = await cdp.send('DOM.querySelector', {
        nodeId: root.nodeId,
        selector: '[data-font-probe]',
      });
      return (await cdp.send('CSS.getPlatformFontsForNode', { nodeId })).fonts;
    } finally {
      await at.evaluate((el) => el.removeAttribute('data-font-probe'));
    }
  }

  const drawn: string[] = [];
  for (const [what, at] of CASES) {
    const fonts = await drawnFonts(at(page));
    drawn.push(`${what}: ${fonts.map((f) => f.postScriptName).join(', ') || 'no text'}`);
  }
  expect(drawn).toEqual(CASES.map(([what, , face]) => `${what}: ${face}`));
});

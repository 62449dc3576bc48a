// Screenshots of every module screen and overlay, in both themes, at
// 1440 and 1260 px wide, for looking at; and, at each of them, the check
// that nothing is wider than the content canvas (a grid that does not fold
// shows up as sideways scrolling). Images are taken only when SHOTS_DIR names
// a folder for them.

import type { Page } from '@playwright/test';
import { join } from 'node:path';
import { MODULE_KEYS, ROUTE_SLUGS } from '../src/app/routes';
import { expect, test } from './fixtures';
import { paintedFrames } from './painted-frames';

// Every module's screen as it opens (the sidebar's modules, so a new one is
// covered without being listed here), then the tabs and dialogs that lay the
// canvas out anew.
const SCREENS: readonly (readonly [
  name: string,
  hash: string,
  open?: (page: Page) => Promise<void>,
])[] = [
  ...MODULE_KEYS.map((key) => [key, ROUTE_SLUGS[key]] as const),
  ['workspace-supervision', ROUTE_SLUGS.workspace, (p) => tab(p, 'Supervisión')],
  ['workspace-today', ROUTE_SLUGS.workspace, (p) => tab(p, 'Mi plan del día')],
  ['workspace-history', ROUTE_SLUGS.workspace, (p) => tab(p, 'Mi resultado histórico')],
  ['workspace-tomorrow', ROUTE_SLUGS.workspace, (p) => tab(p, 'Mis planes de mañana')],
  ['workspace-goals', ROUTE_SLUGS.workspace, (p) => tab(p, 'Mis metas')],
  ['workspace-goal-dialog', ROUTE_SLUGS.workspace, (p) => button(p, 'Crear meta + actividad')],
  ['log-xray', ROUTE_SLUGS.log, (p) => tab(p, 'Radiografía RH')],
  ['log-reports', ROUTE_SLUGS.log, (p) => tab(p, 'Reportes IA')],
  ['alerts', ROUTE_SLUGS.canvas, (p) => button(p, 'Alertas')],
];

const SHOTS_DIR = process.env.SHOTS_DIR;
const UNCLAMP =
  'body, .app-frame, .shell-window, .main-grid, .canvas-wrap { height: auto !important; overflow: visible !important; }';

async function tab(page: Page, name: string) {
  await page.getByRole('tab', { name }).click();
}

async function button(page: Page, name: string) {
  await page.getByRole('button', { name, exact: true }).click();
}

for (const width of [1440, 1260]) {
  for (const [name, hash, open] of SCREENS) {
    test(`${name} at ${width} px, day and night`, async ({ page }) => {
      await page.setViewportSize({ width, height: 940 });
      for (const theme of ['day', 'night'] as const) {
        await page.goto(`/#${hash}`);
        await page.reload();
        if (theme === 'night') await button(page, 'Cambiar tema');
        await open?.(page);
        await paintedFrames(page);
        const main = page.getByRole('main', { name: 'Lienzo de contenido Tavimek' });
        const overflow = await main.evaluate((el) => el.scrollWidth - el.clientWidth);
        expect(overflow, `${name} is wider than the canvas`).toBeLessThanOrEqual(0);
        if (!SHOTS_DIR) continue;
        // Let the canvas grow to its content so one image shows the whole
        // screen; overlays are taken as the window shows them.
        const overlay = /dialog|alerts/.test(name);
        if (!overlay) await page.addStyleTag({ content: UNCLAMP });
        await page.screenshot({
          path: join(SHOTS_DIR, `${name}-${width}-${theme}.png`),
          fullPage: !overlay,
        });
      }
    });
  }
}

// Scrollbars in the real app's window. Drawn on the processor (what the
// host picks where GL would run on the CPU, as on this virtual display), the
// page has classic scrollbars that take their width beside the content:
// overlay scrollbars would fade in and out over many frames after each
// pointer move, and every such frame redraws the window in software. Asked
// to draw on the GPU, the host leaves the platform's overlay scrollbars,
// which take no width.

import { expect, test } from '@playwright/test';
import { AppWindow } from './app-window';

let app: AppWindow | undefined;

test.afterEach(async () => {
  try {
    if (app) await app.close();
  } finally {
    app = undefined;
  }
});

/** The width a vertical scrollbar takes from a scrolling box in the page. */
function scrollbarWidth(window: AppWindow): Promise<number> {
  return window.driver.executeScript<number>(`
    const box = document.createElement('div');
    box.style.cssText = 'position:fixed;top:0;left:0;width:120px;height:80px;overflow-y:scroll';
    box.append(Object.assign(document.createElement('div'), { style: 'height:400px' }));
    document.body.append(box);
    const width = box.offsetWidth - box.clientWidth;
    box.remove();
    return width;
  `);
}

for (const { rendering, classic } of [
  { rendering: 'auto', classic: true },
  { rendering: 'gpu', classic: false },
]) {
  test(`TAVIMEK_RENDERING=${rendering} gives ${classic ? 'classic' : 'overlay'} scrollbars`, async () => {
    app = await AppWindow.open({ env: { TAVIMEK_RENDERING: rendering } });
    const width = await scrollbarWidth(app);
    if (classic) expect(width).toBeGreaterThan(0);
    else expect(width).toBe(0);
  });
}

// The drawing path as the page in the real app's window shows it. Drawn on
// the processor (what the host picks where GL would run on the CPU, as on
// this virtual display), every frame redraws the whole window, so the host
// keeps frames that carry nothing to read away from the page:
//   - classic scrollbars that take their width beside the content (overlay
//     scrollbars would fade in and out over many frames after each pointer
//     move);
//   - the page is asked for less motion, so hover fades and the theme
//     toggle's knob change at once;
//   - a text caret that stays lit instead of blinking twice a second.
// Asked to draw on the GPU, the host leaves the platform's own: overlay
// scrollbars that take no width, and motion. (Its caret blinks too, but GL
// on this display's processor puts frames up too slowly and unevenly for
// the window to be caught showing the same look twice.)

import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { promisify } from 'node:util';
import { expect, test } from '@playwright/test';
import { AppWindow } from './app-window';
import { openModule } from './chat-window';
import { byRole } from './read';

const run = promisify(execFile);
const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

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

/** Whether the page is asked for less motion, and a sidebar entry's fade as computed. */
async function motionOf(window: AppWindow) {
  const nav = await byRole(window, 'navigation', 'Navegacion Tavimek');
  const entry = await byRole(window, 'button', 'Chat Principal', nav);
  return window.driver.executeScript<{ reduced: boolean; fade: string }>(
    `return {
       reduced: matchMedia('(prefers-reduced-motion: reduce)').matches,
       fade: getComputedStyle(arguments[0]).transitionDuration,
     };`,
    entry,
  );
}

/** The window's pixels as the X server has them, as a digest. */
async function windowPixels(window: AppWindow): Promise<string> {
  const { stdout } = await run('xwd', ['-silent', '-id', window.window], {
    encoding: 'buffer',
    maxBuffer: 64 * 1024 * 1024,
  });
  return createHash('sha256').update(stdout).digest('hex');
}

/**
 * Whether the window blinks while the composer has the focus and nothing
 * else happens, over three of GTK's default blink cycles (1.2 s each): it
 * comes back to a look it had already left. A page that is still settling
 * on a loaded machine changes too, but never back.
 */
async function caretBlinks(window: AppWindow): Promise<boolean> {
  await openModule(window, 'Chat Principal');
  await window.click(await byRole(window, 'textbox', 'Cuéntale a Tavimek lo que quieres lograr'));
  await sleep(1000);
  const seen: string[] = [];
  for (let i = 0; i < 18; i += 1) {
    const pixels = await windowPixels(window);
    if (pixels !== seen.at(-1) && seen.includes(pixels)) return true;
    seen.push(pixels);
    await sleep(200);
  }
  return false;
}

for (const { rendering, software } of [
  { rendering: 'auto', software: true },
  { rendering: 'gpu', software: false },
]) {
  test(`TAVIMEK_RENDERING=${rendering} gives ${software ? 'classic scrollbars, no motion and a steady caret' : 'overlay scrollbars and motion'}`, async () => {
    app = await AppWindow.open({ env: { TAVIMEK_RENDERING: rendering } });
    const width = await scrollbarWidth(app);
    if (software) expect(width).toBeGreaterThan(0);
    else expect(width).toBe(0);
    expect(await motionOf(app)).toEqual(
      software ? { reduced: true, fade: '0s' } : { reduced: false, fade: '0.15s, 0.15s' },
    );
    if (software) expect(await caretBlinks(app)).toBe(false);
  });
}

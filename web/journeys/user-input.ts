// What a user's devices do, sent through the X server (XTEST, by xdotool):
// the pointer moves to the middle of an element and clicks, the keyboard
// types into whatever has the focus. WebKitGTK's WebDriver cannot make
// input events for GTK 4 (it answers "unsupported operation" to element
// click, send keys and actions), and clicking from page script would skip
// the path a user's click takes; so the suite reads through WebDriver and
// acts here. A later engine whose driver makes real input can replace this
// module: the journeys only call click(), type() and press().

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { WebElement } from 'selenium-webdriver';

const run = promisify(execFile);

/** The X window the input goes to and how to read an element's place in it. */
export interface InputTarget {
  /** X window id of the app's window (decimal). */
  window: string;
  /** The element's box in the window, in CSS pixels, scrolled into view. */
  boxOf(element: WebElement): Promise<{ x: number; y: number; width: number; height: number }>;
}

async function xdotool(...args: string[]): Promise<string> {
  const { stdout } = await run('xdotool', args);
  return stdout.trim();
}

/** Moves the pointer to the middle of `element` and clicks the primary button. */
export async function click(target: InputTarget, element: WebElement): Promise<void> {
  const box = await target.boxOf(element);
  if (box.width < 1 || box.height < 1) throw new Error('the element has no area to click');
  const x = Math.round(box.x + box.width / 2);
  const y = Math.round(box.y + box.height / 2);
  await xdotool('mousemove', '--window', target.window, String(x), String(y));
  await xdotool('click', '1');
}

/**
 * Types `text` into the focused element, one key event pair per character
 * (accented letters through the X server's spare key codes, as xdotool does).
 */
export async function type(text: string, delayMs = 12): Promise<void> {
  // No --window: xdotool would then send synthetic events, which GTK drops;
  // without it the keys go through XTEST to the focused window, as a
  // keyboard's do.
  await xdotool('type', '--delay', String(delayMs), '--', text);
}

/** Presses keys by their X names: "Tab", "shift+Tab", "Escape", "Return", "ctrl+a". */
export async function press(...keys: string[]): Promise<void> {
  await xdotool('key', '--delay', '20', ...keys);
}

/** The visible window of process `pid`, once it is mapped. */
export async function windowOf(pid: number, timeoutMs = 30_000): Promise<string> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const id = await xdotool('search', '--onlyvisible', '--pid', String(pid));
      const first = id.split('\n')[0];
      if (first) return first;
    } catch {
      // xdotool search exits 1 while nothing matches yet.
    }
    if (Date.now() > deadline) throw new Error(`process ${pid} showed no window`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

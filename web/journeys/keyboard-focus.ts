// Moving through the window with Tab and Shift+Tab as a keyboard user does,
// reading after each key which control has the focus (its computed role and
// accessible name, as a screen reader would announce it).

import type { WebElement } from 'selenium-webdriver';
import type { AppWindow } from './app-window';
import { eventually, type Name } from './read';

export interface FocusedControl {
  element: WebElement;
  role: string;
  name: string;
}

/** The element that has the keyboard focus now, with its role and name. */
export async function focusedControl(app: AppWindow): Promise<FocusedControl> {
  const element = await app.driver.switchTo().activeElement();
  return { element, role: await element.getAriaRole(), name: await element.getAccessibleName() };
}

const matches = (actual: string, name: Name) =>
  typeof name === 'string' ? actual.trim() === name : name.test(actual);

const describe = ({ role, name }: FocusedControl) => `${role} "${name}"`;

/**
 * Presses Tab, or Shift+Tab with `backwards` (which X sends as the keysym
 * ISO_Left_Tab), and returns the control the focus moved to.
 */
export async function pressTab(app: AppWindow, backwards = false): Promise<FocusedControl> {
  const before = await focusedControl(app);
  const previous = await before.element.getId();
  await app.press(backwards ? 'shift+Tab' : 'Tab');
  // The key is handled after xdotool returns: wait until the focus moved.
  return eventually(
    async () => {
      const control = await focusedControl(app).catch(() => undefined);
      return control && (await control.element.getId()) !== previous ? control : undefined;
    },
    10_000,
    `the focus to leave ${describe(before)}`,
  );
}

/**
 * Presses Tab (Shift+Tab with `backwards`) until the control of `role`
 * named `name` has the focus, at most `maxKeys` times; returns it.
 */
export async function tabTo(
  app: AppWindow,
  role: string,
  name: Name,
  { backwards = false, maxKeys = 40 } = {},
): Promise<WebElement> {
  const passed: string[] = [];
  for (let keys = 0; keys < maxKeys; keys += 1) {
    const now = await pressTab(app, backwards);
    passed.push(describe(now));
    if (now.role === role && matches(now.name, name)) return now.element;
  }
  throw new Error(`${role} ${String(name)} never took the focus; passed ${passed.join(', ')}`);
}

/** Waits until the control of `role` named `name` has the focus. */
export async function waitForFocusOn(app: AppWindow, role: string, name: Name): Promise<void> {
  let seen = '';
  await eventually(async () => {
    const control = await focusedControl(app).catch(() => undefined);
    seen = control ? describe(control) : 'nothing';
    return control && control.role === role && matches(control.name, name) ? true : undefined;
  }, 15_000).catch(() => {
    throw new Error(`expected the focus on ${role} ${String(name)}, it is on ${seen}`);
  });
}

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
  let previous = await (await focusedControl(app)).element.getId();
  for (let keys = 0; keys < maxKeys; keys += 1) {
    await app.press(backwards ? 'shift+Tab' : 'Tab');
    // The key is handled after xdotool returns: wait until the focus moved.
    const now = await eventually(
      async () => {
        const control = await focusedControl(app).catch(() => undefined);
        return control && (await control.element.getId()) !== previous ? control : undefined;
      },
      10_000,
      `the focus to leave ${passed[passed.length - 1] ?? 'where it was'}`,
    );
    previous = await now.element.getId();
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

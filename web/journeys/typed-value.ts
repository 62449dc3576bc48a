// Typing into a field and waiting until the page has taken every key.
//
// The keys go through the X server into GTK and on to the web process one
// by one; xdotool returns once it has sent them, not once the page has
// handled them. On a busy machine the page can be many seconds behind (15 s
// and more was seen with four test runs and a build sharing two cores),
// and the next step (a click on "Entrar", say) must not overtake the typed
// text, so the journeys wait for the field to show what was typed.

import type { WebElement } from 'selenium-webdriver';
import type { AppWindow } from './app-window';
import { eventually } from './read';

/** The field's current value, as the page holds it. */
export async function valueOf(field: WebElement): Promise<string> {
  return (await field.getAttribute('value')) ?? '';
}

/** Waits until `field` holds exactly `expected`. */
export async function waitForValue(field: WebElement, expected: string): Promise<void> {
  let seen = '';
  await eventually(async () => {
    seen = await valueOf(field);
    return seen === expected ? true : undefined;
  }, 30_000).catch(() => {
    throw new Error(
      `expected the field to hold ${JSON.stringify(expected)}, saw ${JSON.stringify(seen)}`,
    );
  });
}

/**
 * Types `text` with the keyboard into `field`, which must have the focus,
 * and waits until the field holds `expected` (by default what it held
 * before, followed by `text`).
 */
export async function typeInto(
  app: AppWindow,
  field: WebElement,
  text: string,
  expected?: string,
): Promise<void> {
  const before = expected === undefined ? await valueOf(field) : '';
  await app.type(text);
  await waitForValue(field, expected ?? before + text);
}

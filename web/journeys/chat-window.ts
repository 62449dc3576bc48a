// The command center ("Chat Principal") as its user sees it in the real
// window: the conversation's entries as rendered (label line, then text),
// the composer of whichever look is shown, the chat's status strip.
//
// The conversation is an <ol> named "Conversación"; WebKit computes the
// role "group" for it, not "list" (it drops list semantics from lists drawn
// without markers), so it is found by its name among the ordered lists.

import { By, type WebElement } from 'selenium-webdriver';
import type { AppWindow } from './app-window';
import { allByRole, byRole, eventually } from './read';

export const CHAT_STRIP = 'Chat · fuente source health';

/** Opens a module from the sidebar with the pointer. */
export async function openModule(app: AppWindow, label: string): Promise<void> {
  const nav = await byRole(app, 'navigation', 'Navegacion Tavimek');
  const entry = await byRole(app, 'button', label, nav);
  await app.click(entry);
  await eventually(async () =>
    (await entry.getAttribute('aria-current')) === 'page' ? true : undefined,
  );
}

/** The conversation, once the chat shows one. */
export async function conversation(app: AppWindow): Promise<WebElement> {
  return eventually(
    async () => {
      for (const list of await app.driver.findElements(By.css('ol'))) {
        try {
          if ((await list.getAccessibleName()) === 'Conversación' && (await list.isDisplayed())) {
            return list;
          }
        } catch {
          // Replaced while being read.
        }
      }
      return undefined;
    },
    15_000,
    'the conversation',
  );
}

/**
 * Each entry as [label, text] as rendered (the label is drawn in capitals),
 * in the order shown; [] while the greeting is shown.
 */
export async function entries(app: AppWindow): Promise<[string, string][]> {
  if ((await allByRole(app, 'region', 'Chat individual con Tavimek')).length === 0) return [];
  const list = await conversation(app);
  const shown: [string, string][] = [];
  for (const item of await list.findElements(By.css('li'))) {
    const label = await item.findElement(By.css('span')).getText();
    const text = await item.findElement(By.css('p')).getText();
    shown.push([label, text]);
  }
  return shown;
}

/** Waits until the conversation shows exactly `expected`. */
export async function waitForEntries(app: AppWindow, expected: [string, string][]) {
  let seen: [string, string][] = [];
  await eventually(async () => {
    seen = await entries(app).catch(() => []);
    return JSON.stringify(seen) === JSON.stringify(expected) ? true : undefined;
  }, 20_000).catch(() => {
    throw new Error(`expected entries ${JSON.stringify(expected)}, saw ${JSON.stringify(seen)}`);
  });
}

/** The large composer of the greeting. */
export const greetingComposer = (app: AppWindow) =>
  byRole(app, 'textbox', /^Cuéntale a Tavimek lo que quieres lograr/);

/** The one-line composer of the thread. */
export const threadComposer = (app: AppWindow) => byRole(app, 'textbox', /^Pregúntale a Tavimek/);

/** The chat's status strip ("Chat · fuente"). */
export const chatStrip = (app: AppWindow) => byRole(app, 'complementary', CHAT_STRIP);

/** What has the keyboard focus: its tag and accessible label, for messages and checks. */
export function focused(app: AppWindow): Promise<string> {
  return app.driver.executeScript<string>(
    `const a = document.activeElement;
     return a ? a.tagName.toLowerCase() + ' ' + (a.getAttribute('aria-label') || a.id || '') : 'none';`,
  );
}

/** Whether `element` has the keyboard focus now. */
export async function hasFocus(app: AppWindow, element: WebElement): Promise<boolean> {
  return app.driver.executeScript<boolean>(
    'return document.activeElement === arguments[0];',
    element,
  );
}

// Reading the window as a user (or a screen reader) would: elements found
// by their role and accessible name as WebKit computes them (WebDriver's
// computed role and label), text as rendered, waits that poll what is
// shown. Nothing here acts on the page.

import { By, type WebElement } from 'selenium-webdriver';
import type { AppWindow } from './app-window';

// Where elements of a role may be, before WebKit's computed role decides.
const CANDIDATES: Record<string, string> = {
  button: 'button, [role="button"], summary, input[type="button"], input[type="submit"]',
  link: 'a[href], [role="link"]',
  heading: 'h1, h2, h3, h4, h5, h6, [role="heading"]',
  textbox:
    'input:not([type]), input[type="text"], input[type="email"], input[type="password"], input[type="search"], input[type="url"], textarea, [role="textbox"]',
  searchbox: 'input[type="search"], [role="searchbox"]',
  combobox: 'select, [role="combobox"], input[list]',
  dialog: 'dialog, [role="dialog"], [role="alertdialog"]',
  navigation: 'nav, [role="navigation"]',
  main: 'main, [role="main"]',
  region: 'section[aria-label], section[aria-labelledby], [role="region"]',
  complementary: 'aside, [role="complementary"]',
  tab: '[role="tab"]',
  switch: '[role="switch"]',
  checkbox: 'input[type="checkbox"], [role="checkbox"]',
  status: '[role="status"], output',
  alert: '[role="alert"]',
  log: '[role="log"]',
  article: 'article, [role="article"]',
  list: 'ul, ol, [role="list"]',
  listitem: 'li, [role="listitem"]',
};

export type Name = string | RegExp;

const matches = (actual: string, name: Name) =>
  typeof name === 'string' ? actual.trim() === name : name.test(actual);

/** Every element of `role` whose accessible name matches, in document order. */
export async function allByRole(
  app: AppWindow,
  role: string,
  name?: Name,
  within?: WebElement,
): Promise<WebElement[]> {
  const selector = CANDIDATES[role] ?? `[role="${role}"]`;
  const scope = within ?? app.driver;
  const found: WebElement[] = [];
  for (const element of await scope.findElements(By.css(selector))) {
    try {
      if ((await element.getAriaRole()) !== role) continue;
      if (name !== undefined && !matches(await element.getAccessibleName(), name)) continue;
      if (!(await element.isDisplayed())) continue;
      found.push(element);
    } catch {
      // Replaced while being read (a re-render): not a match now.
    }
  }
  return found;
}

/** Waits (up to `timeoutMs`) for exactly one shown element of `role` named `name`. */
export async function byRole(
  app: AppWindow,
  role: string,
  name?: Name,
  within?: WebElement,
  timeoutMs = 15_000,
): Promise<WebElement> {
  let last = 0;
  const found = await eventually(async () => {
    const all = await allByRole(app, role, name, within);
    last = all.length;
    return all.length === 1 ? all[0] : undefined;
  }, timeoutMs).catch(() => undefined);
  if (!found) throw new Error(`expected one ${role} named ${String(name)}, found ${last}`);
  return found;
}

/** Polls `probe` until it returns something other than undefined. */
export async function eventually<T>(
  probe: () => Promise<T | undefined>,
  timeoutMs = 15_000,
  what = 'the expected state',
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

/** Waits until the rendered text of `element` matches `text`; returns it. */
export async function waitForText(element: WebElement, text: Name, timeoutMs = 15_000) {
  let seen = '';
  return eventually(
    async () => {
      seen = await element.getText();
      return matches(seen, text) ? seen : undefined;
    },
    timeoutMs,
    `text ${String(text)}`,
  ).catch(() => {
    throw new Error(`expected text ${String(text)}, saw ${JSON.stringify(seen)}`);
  });
}

/** The page's localStorage as the window holds it now. */
export function localStorageOf(app: AppWindow): Promise<Record<string, string>> {
  return app.driver.executeScript('return Object.assign({}, window.localStorage);');
}

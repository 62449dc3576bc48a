// First start on the sample day, in the real app's window: Welcome says it
// runs on the built-in sample day, and every module of the sidebar opens
// its own screen when the user clicks it.

import { expect, test } from '@playwright/test';
import type { WebElement } from 'selenium-webdriver';
import { MODULES as MODULE_ENTRIES } from '../src/app/modules';
import { AppWindow } from './app-window';
import { byRole, eventually, waitForText } from './read';

let app: AppWindow;
test.beforeEach(async () => {
  app = await AppWindow.open();
});
test.afterEach(async () => {
  await app.close();
});

const MODULES = MODULE_ENTRIES.map((entry) => entry.label);

// What tells the user that a module's screen is the one shown: its own
// sample-day status strip (the chat's is named "Chat"), or Lienzo's panel.
const strip = (name: string) => async (canvas: WebElement) => {
  const status = await byRole(app, 'complementary', `${name} · fuente source health`, canvas);
  await waitForText(status, /NO LIVE/);
};
const SCREEN_SHOWN: Record<string, (canvas: WebElement) => Promise<void>> = {
  ...Object.fromEntries(MODULES.map((label) => [label, strip(label)])),
  'Chat Principal': strip('Chat'),
  Lienzo: async () => {
    await byRole(app, 'heading', 'Lienzo vivo');
  },
};

test('first start shows Welcome on the sample day and opens all nine modules', async () => {
  await byRole(app, 'region', 'Welcome Activation Tavimek');
  expect(await app.driver.getCurrentUrl()).toBe('tavimek://localhost/#welcome');
  const strip = await byRole(app, 'complementary', 'Welcome · fuente source health');
  await waitForText(strip, /FIXTURE · NO LIVE/);
  await waitForText(strip, /DISCONNECTED.*BACKENDnot connected/s);

  const nav = await byRole(app, 'navigation', 'Navegacion Tavimek');
  const canvas = await byRole(app, 'main', 'Lienzo de contenido Tavimek');
  // Welcome last, so every module is entered from another one.
  for (const label of [...MODULES.slice(1), MODULES[0]!]) {
    const entry = await byRole(app, 'button', label, nav);
    await app.click(entry);
    await eventually(async () =>
      (await entry.getAttribute('aria-current')) === 'page' ? true : undefined,
    );
    await SCREEN_SHOWN[label]!(canvas);
  }
  expect(await app.driver.getCurrentUrl()).toBe('tavimek://localhost/#welcome');
});

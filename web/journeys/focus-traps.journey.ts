// Shift+Tab inside the window's focus traps, with a real X keyboard: the
// alerts panel, the settings sheet, the chat's history drawer and the goal
// dialog. X sends Shift+Tab as the keysym ISO_Left_Tab, which WebKitGTK hands
// the page as key "Unidentified" with code "Tab"; a trap that reads the key
// alone lets focus walk out behind the overlay. Each trap is opened from the
// keyboard, gone round backwards past its first control (one press more
// than it has stops, so the wrap from first to last is among them) with
// focus inside after every key, then closed with Escape, which hands focus
// back to its opener.

import { expect, test } from '@playwright/test';
import type { WebElement } from 'selenium-webdriver';
import { AppWindow } from './app-window';
import { pressTab, tabTo, waitForFocusOn } from './keyboard-focus';
import { clearKeyring } from './keyring';
import { allByRole, byRole, eventually } from './read';

let app: AppWindow;
test.beforeEach(async () => {
  await clearKeyring();
  app = await AppWindow.open();
});
test.afterEach(async () => {
  await app.close();
  await clearKeyring();
});

interface Trap {
  readonly what: string;
  /** The sidebar entry of the module the opener is on, when it is not Welcome. */
  readonly module?: string;
  /** Whether that entry lies behind the focus (reached with Shift+Tab). */
  readonly moduleBehind?: boolean;
  readonly opener: string;
  readonly role: string;
  readonly name: string;
}

const TRAPS: readonly Trap[] = [
  { what: 'alerts panel', opener: 'Alertas', role: 'complementary', name: 'Alertas Tavimek' },
  { what: 'settings sheet', opener: 'Ajustes', role: 'complementary', name: 'Ajustes Tavimek' },
  {
    what: 'chat history drawer',
    module: 'Chat Principal',
    opener: 'Historial',
    role: 'complementary',
    name: 'Historial de chats',
  },
  {
    what: 'goal dialog',
    module: 'Workspace',
    moduleBehind: true,
    opener: 'Crear meta + actividad',
    role: 'dialog',
    name: 'Nueva meta operativa',
  },
];

const TAB_STOPS =
  'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled])';

const holdsFocus = (overlay: WebElement) =>
  app.driver.executeScript<boolean>(
    'return arguments[0].contains(document.activeElement)',
    overlay,
  );

test('Shift+Tab from an X keyboard goes round each focus trap and never behind it', async () => {
  test.setTimeout(240_000);
  for (const trap of TRAPS) {
    if (trap.module) {
      await tabTo(app, 'button', trap.module, { backwards: trap.moduleBehind, maxKeys: 60 });
      await app.press('Return');
    }
    await tabTo(app, 'button', trap.opener, { maxKeys: 60 });
    await app.press('Return');
    const overlay = await byRole(app, trap.role, trap.name);
    await eventually(async () => ((await holdsFocus(overlay)) ? true : undefined));

    const stops = await app.driver.executeScript<number>(
      `return arguments[0].querySelectorAll(${JSON.stringify(TAB_STOPS)}).length`,
      overlay,
    );
    expect(stops, trap.what).toBeGreaterThan(2);
    for (let key = 1; key <= stops + 1; key += 1) {
      const now = await pressTab(app, true);
      expect(await holdsFocus(overlay), `${trap.what}: Shift+Tab #${key} → ${now.name}`).toBe(true);
    }

    await app.press('Escape');
    await eventually(async () =>
      (await allByRole(app, trap.role, trap.name)).length === 0 ? true : undefined,
    );
    await waitForFocusOn(app, 'button', trap.opener);
  }
});

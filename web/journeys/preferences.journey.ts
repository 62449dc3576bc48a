// The user's choices in the top bar, in the real app's window: the night
// theme, another pilot tenant and the stop control ("PARAR"), each set with
// the real pointer and keyboard and read as the user sees them (colours,
// the toggle's word, the tenant shown, the stop button's name and pressed
// state); then the page starts again.
//
// What the frame keeps is its own rule (app/frame-state.ts): the pilot tenant is
// stored, so it must come back; the theme and the pause live as long as the
// page and start afresh (day, running). The page starts again by a reload
// in the same process: WebKit keeps the storage of a view controlled by
// automation in memory, so a new process of an automation run starts with
// none (the host's probe tests show the app's storage kept on disk across
// processes).

import { expect, test } from '@playwright/test';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { By, type WebElement } from 'selenium-webdriver';
import { AppWindow } from './app-window';
import { byRole, eventually, localStorageOf, waitForText } from './read';

const DAY_CARD = 'rgb(255, 255, 255)';
const NIGHT_CARD = 'rgb(17, 25, 37)';

let app: AppWindow | undefined;

test.afterEach(async () => {
  try {
    if (app) await app.close();
  } finally {
    app = undefined;
  }
});

function backgroundOf(app: AppWindow, element: WebElement) {
  return app.driver.executeScript<string>(
    'return getComputedStyle(arguments[0]).backgroundColor;',
    element,
  );
}

async function waitForBackground(app: AppWindow, element: WebElement, colour: string) {
  await eventually(
    async () => ((await backgroundOf(app, element)) === colour ? true : undefined),
    15_000,
    `background ${colour}`,
  ).catch(async () => {
    throw new Error(`expected background ${colour}, saw ${await backgroundOf(app, element)}`);
  });
}

/**
 * The pilot tenant switcher. WebKit computes the role "button" for a
 * drop-down <select> (a pop-up button), so it is found among the selects by
 * its accessible name and its role is checked as WebKit states it.
 */
async function tenantSwitcher(app: AppWindow): Promise<WebElement> {
  return eventually(async () => {
    for (const select of await app.driver.findElements(By.css('select'))) {
      if ((await select.getAccessibleName()) !== 'Tenant piloto') continue;
      expect(await select.getAriaRole()).toBe('button');
      return select;
    }
    return undefined;
  });
}

const run = promisify(execFile);

/** The app's windows on screen: its main window, and a drop-down's menu while open. */
function shownWindowsOf(app: AppWindow): Promise<number> {
  return run('xdotool', ['search', '--onlyvisible', '--pid', String(app.pid)]).then(
    ({ stdout }) => stdout.trim().split('\n').filter(Boolean).length,
    () => 0, // xdotool exits 1 when nothing matches
  );
}

async function waitForMenu(app: AppWindow, state: 'shown' | 'gone') {
  const wanted = state === 'shown' ? 2 : 1;
  await eventually(
    async () => ((await shownWindowsOf(app)) === wanted ? true : undefined),
    15_000,
    `the drop-down menu ${state}`,
  );
}

/** The tenant the switcher shows: the text of its selected option. */
function tenantShown(app: AppWindow, select: WebElement) {
  return app.driver.executeScript<string>(
    'return arguments[0].selectedOptions[0]?.textContent ?? "";',
    select,
  );
}

async function waitForTenant(app: AppWindow, name: string) {
  const select = await tenantSwitcher(app);
  await eventually(async () => ((await tenantShown(app, select)) === name ? true : undefined));
  await byRole(app, 'heading', `Piloto · ${name}`, await byRole(app, 'region', 'Estado operativo'));
}

const stopControl = (app: AppWindow, name: 'PARAR' | 'REANUDAR') => byRole(app, 'button', name);

async function waitForPause(app: AppWindow, paused: boolean) {
  const stop = await stopControl(app, paused ? 'REANUDAR' : 'PARAR');
  expect(await stop.getAttribute('aria-pressed')).toBe(String(paused));
  const status = await byRole(app, 'region', 'Estado operativo');
  await waitForText(status, paused ? /Runtime pausado por owner/i : /Runtime operativo/i);
}

async function waitForTheme(app: AppWindow, word: 'Day' | 'Night') {
  await waitForText(await byRole(app, 'button', 'Cambiar tema'), word);
  const card = await byRole(app, 'region', 'Acceso owner');
  await waitForBackground(app, card, word === 'Day' ? DAY_CARD : NIGHT_CARD);
}

/** Night theme, the second pilot tenant and the stop control, each as a user sets them. */
async function makeTheChoices(app: AppWindow) {
  await waitForTheme(app, 'Day');
  await waitForTenant(app, 'Ostrel');
  await waitForPause(app, false);

  await app.click(await byRole(app, 'button', 'Cambiar tema'));
  await waitForTheme(app, 'Night');

  // The drop-down opens as a pop-up menu of its own; once it is on screen
  // the keyboard picks the next entry.
  await app.click(await tenantSwitcher(app));
  await waitForMenu(app, 'shown');
  await app.press('Down', 'Return');
  await waitForMenu(app, 'gone');
  await waitForTenant(app, 'Dunmara');

  await app.click(await stopControl(app, 'PARAR'));
  await waitForPause(app, true);
}

test('the theme, the pilot tenant and the pause set in the top bar hold together and the tenant is filed', async () => {
  app = await AppWindow.open();
  await makeTheChoices(app);
  // The choices made since do not undo each other.
  await waitForTheme(app, 'Night');
  await waitForTenant(app, 'Dunmara');
  // The tenant is what the frame stores; the theme and the pause are not.
  expect(await localStorageOf(app)).toEqual({ 'tavimek:pilotTenant': 'dunmara' });
});

test('when the page starts again the pilot tenant is the one the user left', async () => {
  app = await AppWindow.open();
  await makeTheChoices(app);

  await app.driver.navigate().refresh();
  await app.waitForFrame();
  await waitForTenant(app, 'Dunmara');
  // The frame keeps the theme and the pause for the life of the page only.
  await waitForTheme(app, 'Day');
  await waitForPause(app, false);
});

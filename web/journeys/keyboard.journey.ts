// The app used with the keyboard alone: Tab and Shift+Tab to move, Return to
// press, Escape to dismiss, typing into fields. No pointer at all: the
// window has the keyboard focus as soon as it is shown, so not even a first
// click is needed. The user reads the alerts panel, filters it and closes it
// with Escape (focus goes back to "Alertas"), searches Lienzo (the result
// cards narrow to the query), and files a provider key from the settings
// sheet, which Escape does not close (it holds a typed key) and its own
// button does. The key ends up in the keyring, never in local storage.

import { expect, test } from '@playwright/test';
import { By, type WebElement } from 'selenium-webdriver';
import { AppWindow } from './app-window';
import { tabTo, waitForFocusOn } from './keyboard-focus';
import { clearKeyring, keyringValue } from './keyring';
import { allByRole, byRole, eventually, localStorageOf, waitForText } from './read';
import { typeInto } from './typed-value';

const KEY = 'sk-journey-keys-3c7f';

let app: AppWindow;
test.beforeEach(async () => {
  await clearKeyring();
  app = await AppWindow.open();
});
test.afterEach(async () => {
  await app.close();
  await clearKeyring();
});

/** The titles of the cards shown in Lienzo's results ("Resultados del lienzo"). */
async function lienzoCards(): Promise<string[]> {
  const lists = await app.driver.findElements(By.css('ul'));
  for (const list of lists) {
    if ((await list.getAccessibleName()) !== 'Resultados del lienzo') continue;
    const titles: string[] = [];
    for (const card of await list.findElements(By.css('li'))) {
      titles.push(await card.getText());
    }
    return titles;
  }
  return [];
}

const headingsIn = async (within: WebElement) =>
  Promise.all((await allByRole(app, 'heading', undefined, within)).map((h) => h.getText()));

test('keyboard only: alerts read and dismissed, Lienzo searched, a provider key filed', async () => {
  // Alerts: open with Return, read, filter, close with Escape.
  const alertsButton = await tabTo(app, 'button', 'Alertas');
  await app.press('Return');
  const panel = await byRole(app, 'complementary', 'Alertas Tavimek');
  await waitForFocusOn(app, 'button', 'Cerrar alertas');
  await waitForText(panel, /5 en total/);
  const allAlerts = await headingsIn(panel);
  expect(allAlerts).toContain('Llave de agente requiere Human Gate');
  expect(allAlerts.length).toBeGreaterThan(2);
  await tabTo(app, 'button', 'Seguridad 1');
  await app.press('Return');
  await eventually(async () => {
    const shown = await headingsIn(panel);
    return shown.length === 2 ? shown : undefined; // "Alertas" and the one alert
  });
  await app.press('Escape');
  await eventually(async () =>
    (await allByRole(app, 'complementary', 'Alertas Tavimek')).length === 0 ? true : undefined,
  );
  await waitForFocusOn(app, 'button', 'Alertas');
  expect(await alertsButton.getAccessibleName()).toBe('Alertas');

  // Lienzo: reached through the sidebar, searched by typing.
  await tabTo(app, 'button', 'Lienzo');
  await app.press('Return');
  await byRole(app, 'heading', 'Lienzo vivo');
  const search = await tabTo(app, 'searchbox', /^Buscar o cargar fuente en el lienzo/);
  // A blank query shows the first cards of the sample day's index.
  const before = await lienzoCards();
  expect(before.some((card) => !card.toLowerCase().includes('lalo'))).toBe(true);
  await typeInto(app, search, 'Lalo');
  const after = await eventually(async () => {
    const shown = await lienzoCards();
    return shown.length > 0 && shown.every((card) => card.toLowerCase().includes('lalo'))
      ? shown
      : undefined;
  });
  expect(after).not.toEqual(before);
  expect(after.some((card) => card.startsWith('SIN COINCIDENCIAS'))).toBe(false);
  await waitForText(
    await byRole(app, 'region', 'Lienzo Tavimek'),
    new RegExp(`\\b${after.length}\\s*resultados`),
  );

  // Settings: a key typed and applied with Return; Escape keeps the sheet.
  await tabTo(app, 'button', 'Ajustes', { backwards: true });
  await app.press('Return');
  const sheet = await byRole(app, 'complementary', 'Ajustes Tavimek');
  const keyField = await tabTo(app, 'textbox', /^API Key\b/);
  await typeInto(app, keyField, KEY);
  await app.press('Escape');
  await waitForFocusOn(app, 'textbox', /^API Key\b/);
  expect(await keyField.getAttribute('value')).toBe(KEY);
  await app.press('Return');
  await waitForText(
    await byRole(app, 'status', undefined, sheet),
    'LLM activado. La llave queda oculta en runtime local.',
  );
  expect(await keyringValue('llmApiKey')).toBe(KEY);
  expect(JSON.stringify(await localStorageOf(app))).not.toContain(KEY);
  await tabTo(app, 'button', 'Cerrar ajustes', { backwards: true });
  await app.press('Return');
  await eventually(async () =>
    (await allByRole(app, 'complementary', 'Ajustes Tavimek')).length === 0 ? true : undefined,
  );
  await waitForFocusOn(app, 'button', 'Ajustes');
});

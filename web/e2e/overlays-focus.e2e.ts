// Keyboard focus in the three overlays that cover the window (the goal
// dialog, the settings sheet and the alerts panel) and in the chat's history
// drawer, with Chromium's own Tab handling: Tab and Shift+Tab go round the
// overlay's controls and never reach the page behind it, and every way of
// closing hands focus back to the button that opened it.

import type { Locator, Page } from '@playwright/test';
import { canvas, expect, test } from './fixtures';

interface OverlayCase {
  readonly name: string;
  readonly route: string;
  readonly opener: (page: Page) => Locator;
  readonly overlay: (page: Page) => Locator;
  /** Where focus starts when the overlay opens. */
  readonly first: (overlay: Locator) => Locator;
  readonly close: (page: Page, overlay: Locator) => Promise<void>;
}

const goalDialog = (page: Page) => page.getByRole('dialog', { name: 'Nueva meta operativa' });
const settings = (page: Page) => page.getByRole('complementary', { name: 'Ajustes Tavimek' });
const alerts = (page: Page) => page.getByRole('complementary', { name: 'Alertas Tavimek' });
const history = (page: Page) => page.getByRole('complementary', { name: 'Historial de chats' });
const historyButton = (page: Page) =>
  canvas(page).getByRole('button', { name: 'Historial', exact: true });

const cases: OverlayCase[] = [
  {
    name: 'goal dialog closed by "Cerrar modal"',
    route: '/#workspace',
    opener: (page) => canvas(page).getByRole('button', { name: 'Crear meta + actividad' }),
    overlay: goalDialog,
    first: (overlay) => overlay.getByRole('textbox', { name: 'Ámbito' }),
    close: (_, overlay) => overlay.getByRole('button', { name: 'Cerrar modal' }).click(),
  },
  {
    name: 'goal dialog closed by "Cancelar" from the keyboard',
    route: '/#workspace',
    opener: (page) =>
      canvas(page)
        .locator('section', { has: page.getByRole('heading', { name: 'Actividades pendientes' }) })
        .getByRole('button', { name: 'Crear actividad' })
        .last(),
    overlay: goalDialog,
    first: (overlay) => overlay.getByRole('textbox', { name: 'Ámbito' }),
    close: async (page, overlay) => {
      await overlay.getByRole('button', { name: 'Cancelar' }).focus();
      await page.keyboard.press('Enter');
    },
  },
  {
    name: 'goal dialog closed by Escape while empty',
    route: '/#workspace',
    opener: (page) => canvas(page).getByRole('button', { name: 'Crear meta + actividad' }),
    overlay: goalDialog,
    first: (overlay) => overlay.getByRole('textbox', { name: 'Ámbito' }),
    close: (page) => page.keyboard.press('Escape'),
  },
  {
    name: 'settings sheet closed by Escape while no secret is typed',
    route: '/#workspace',
    opener: (page) => page.getByRole('button', { name: 'Ajustes', exact: true }),
    overlay: settings,
    first: (overlay) => overlay.getByRole('combobox', { name: 'Proveedor' }),
    // The model is a plain setting, not a secret: it does not hold the sheet.
    close: async (page, overlay) => {
      await overlay.getByRole('textbox', { name: 'Modelo' }).fill('gpt-4.1');
      await page.keyboard.press('Escape');
    },
  },
  {
    name: 'settings sheet closed by "Cerrar ajustes"',
    route: '/#chat-principal',
    opener: (page) => page.getByRole('button', { name: 'Ajustes', exact: true }),
    overlay: settings,
    first: (overlay) => overlay.getByRole('combobox', { name: 'Proveedor' }),
    close: (_, overlay) => overlay.getByRole('button', { name: 'Cerrar ajustes' }).click(),
  },
  {
    name: 'alerts panel closed by Escape',
    route: '/#lienzo',
    opener: (page) => page.getByRole('button', { name: 'Alertas', exact: true }),
    overlay: alerts,
    first: (overlay) => overlay.getByRole('button', { name: 'Cerrar alertas' }),
    close: (page) => page.keyboard.press('Escape'),
  },
  {
    name: 'alerts panel closed by "Cerrar alertas"',
    route: '/#welcome',
    opener: (page) => page.getByRole('button', { name: 'Alertas', exact: true }),
    overlay: alerts,
    first: (overlay) => overlay.getByRole('button', { name: 'Cerrar alertas' }),
    close: (_, overlay) => overlay.getByRole('button', { name: 'Cerrar alertas' }).click(),
  },
  {
    // A search typed in it is no work to lose: Escape closes it all the same.
    name: 'chat history drawer closed by Escape with a search typed',
    route: '/#chat-principal',
    opener: historyButton,
    overlay: history,
    first: (overlay) => overlay.getByRole('searchbox', { name: 'Buscar en tus chats' }),
    close: async (page, overlay) => {
      await overlay.getByRole('searchbox', { name: 'Buscar en tus chats' }).fill('ruta');
      await page.keyboard.press('Escape');
    },
  },
  {
    name: 'chat history drawer closed by "Cerrar historial"',
    route: '/#chat-principal',
    opener: historyButton,
    overlay: history,
    first: (overlay) => overlay.getByRole('searchbox', { name: 'Buscar en tus chats' }),
    close: (_, overlay) => overlay.getByRole('button', { name: 'Cerrar historial' }).click(),
  },
];

// How many stops Tab makes inside the overlay: its enabled controls.
const stopsIn = (overlay: Locator) =>
  overlay.evaluate(
    (root) =>
      root.querySelectorAll(
        'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled])',
      ).length,
  );

const focusIsInside = (overlay: Locator) =>
  overlay.evaluate((root) => root.contains(document.activeElement));

for (const entry of cases) {
  test(`${entry.name}: Tab stays inside and focus returns to the opener`, async ({ page }) => {
    await page.goto(entry.route);
    const opener = entry.opener(page);
    await opener.click();
    const overlay = entry.overlay(page);
    const first = entry.first(overlay);
    await expect(first).toBeFocused();

    // A full round in each direction visits every stop once and comes back.
    const stops = await stopsIn(overlay);
    expect(stops).toBeGreaterThan(2);
    for (const key of ['Tab', 'Shift+Tab']) {
      for (let step = 0; step < stops; step += 1) {
        await page.keyboard.press(key);
        expect(await focusIsInside(overlay), `${key} #${step + 1}`).toBe(true);
      }
      await expect(first).toBeFocused();
    }

    await entry.close(page, overlay);
    await expect(overlay).toHaveCount(0);
    await expect(opener).toBeFocused();
  });
}

test('the goal dialog keeps what was typed until it is dismissed, then opens empty', async ({
  page,
}) => {
  await page.goto('/#workspace');
  const opener = canvas(page).getByRole('button', { name: 'Crear meta + actividad' });
  await opener.click();
  const dialog = goalDialog(page);
  const title = dialog.getByRole('textbox', { name: 'Título de meta' });
  await title.fill('Cierre verificable de Qro');
  const create = dialog.getByRole('button', { name: 'Crear meta y actividad' });
  await expect(create).toBeDisabled();
  await expect(create).toHaveAccessibleDescription(
    'Sin servicio de metas en el día de muestra: no se crea nada. Lo escrito se conserva hasta cerrar.',
  );
  await create.click({ force: true });
  await page.keyboard.press('Escape');
  await expect(title).toHaveValue('Cierre verificable de Qro');

  await dialog.getByRole('button', { name: 'Cancelar' }).click();
  await opener.click();
  await expect(title).toHaveValue('');
});

// Escape never throws away a secret being typed: with a key or a token in its
// field the sheet stays, focus stays where it was, and the text stays.
for (const field of ['API Key', 'Token GitHub release'] as const) {
  test(`Escape keeps the settings sheet while its ${field} field holds typed text`, async ({
    page,
  }) => {
    await page.goto('/#chat-principal');
    await page.getByRole('button', { name: 'Ajustes', exact: true }).click();
    const sheet = settings(page);
    const input = sheet.getByLabel(field, { exact: true });
    await input.fill('sk-typed-not-applied');
    await page.keyboard.press('Escape');
    await expect(sheet).toBeVisible();
    await expect(input).toBeFocused();
    await expect(input).toHaveValue('sk-typed-not-applied');
  });
}

// The operational screens in Chromium against the built page: the Workspace
// tab kept across modules and the goal dialog, Field Core's family tabs, the
// alerts panel's read marks and filters (reset on reopening) and the Lienzo
// search.

import type { Page } from '@playwright/test';
import { canvas, expect, test } from './fixtures';

const openModule = (page: Page, label: string) =>
  page
    .getByRole('navigation', { name: 'Navegacion Tavimek' })
    .getByRole('button', { name: label, exact: true })
    .click();

test.describe('Workspace', () => {
  test('the active tab survives a visit to another module', async ({ page }) => {
    await page.goto('/#workspace');
    const tabs = canvas(page).getByRole('tablist', { name: 'Vistas Workspace' });
    await tabs.getByRole('tab', { name: 'Mis planes de mañana' }).click();
    await expect(
      canvas(page).getByRole('heading', { name: 'Insights Dezuva para mañana' }),
    ).toBeVisible();
    await openModule(page, 'Bitácora');
    await expect(canvas(page).getByRole('heading', { level: 1 })).toHaveText('Bitácora');
    await openModule(page, 'Workspace');
    await expect(tabs.getByRole('tab', { selected: true })).toHaveText('Mis planes de mañana');
  });

  test('the goal dialog covers the window, ignores the overlay and opens empty', async ({
    page,
  }) => {
    await page.goto('/#workspace');
    await canvas(page).getByRole('button', { name: 'Crear meta + actividad' }).click();
    const dialog = page.getByRole('dialog', { name: 'Nueva meta operativa' });
    await expect(dialog).toBeVisible();
    const overlay = page.locator('.goal-modal-overlay');
    expect(await overlay.boundingBox()).toEqual({ x: 0, y: 0, width: 1280, height: 720 });
    await expect(dialog.getByRole('textbox', { name: 'Ámbito' })).toBeFocused();
    await dialog.getByRole('textbox', { name: 'Título de meta' }).fill('Meta de prueba');
    await page.mouse.click(10, 10);
    await expect(dialog).toBeVisible();
    await dialog.getByRole('button', { name: 'Cancelar' }).click();
    await expect(dialog).toHaveCount(0);

    const pending = canvas(page).locator('.source-panel', { hasText: 'Actividades pendientes' });
    await pending.getByRole('button', { name: 'Crear actividad' }).click();
    await expect(dialog.getByRole('textbox', { name: 'Título de meta' })).toHaveValue('');
    await dialog.getByRole('button', { name: 'Cerrar modal' }).click();
    await expect(dialog).toHaveCount(0);
  });
});

test('Field Core: a family tab changes the events and the active template', async ({ page }) => {
  await page.goto('/#field-core');
  const events = canvas(page).locator('.field-events > li > div:not(.meta-item) > strong');
  await expect(events).toHaveText(['Lalo Operario', /\S+/, /\S+/]);
  await canvas(page)
    .getByRole('tab', { name: /^Rutas y choferes/ })
    .click();
  await expect(events).toHaveText(['Unidad QRO-14', 'Unidad IZC-03', /^Chofer /]);
  await expect(canvas(page).locator('.field-events .state-pill')).toHaveText([
    'Dentro de rango',
    'Revisar ruta',
    'Esperando cierre',
  ]);
  await expect(canvas(page).locator('.field-templates [aria-current="true"] h3')).toHaveText(
    'Logística',
  );
  await openModule(page, 'Workspace');
  await openModule(page, 'Field Core');
  await expect(canvas(page).getByRole('tab', { selected: true })).toHaveText(/^Asistencia laboral/);
});

test('alerts panel: read marks, filters and a fresh start on reopening', async ({ page }) => {
  await page.goto('/#lienzo');
  const openPanel = async () => {
    await page.getByRole('button', { name: 'Alertas', exact: true }).click();
    return page.getByRole('complementary', { name: 'Alertas Tavimek' });
  };
  let panel = await openPanel();
  const summary = () => panel.locator('.alert-summary li');
  await expect(summary()).toHaveText(['5 en total', '1 urgentes', '5 sin leer']);
  const first = panel.locator('.alert-card').first();
  await first.getByRole('button', { name: 'Abrir contexto' }).click();
  await expect(summary().nth(2)).toHaveText('4 sin leer');
  await expect(first).toHaveCSS('opacity', '0.72');
  await panel.getByRole('button', { name: 'Contratos 1' }).click();
  await expect(panel.locator('.alert-card h3')).toHaveText([
    'Desktop consume fixtures contractuales',
  ]);
  await panel.getByRole('button', { name: 'Marcar leidas' }).click();
  await expect(summary().nth(2)).toHaveText('0 sin leer');
  await panel.getByRole('button', { name: 'Cerrar alertas' }).click();

  panel = await openPanel();
  await expect(summary()).toHaveText(['5 en total', '1 urgentes', '5 sin leer']);
  await expect(panel.locator('.alert-card')).toHaveCount(5);
  await expect(panel.getByRole('button', { name: 'Todas 5' })).toHaveAttribute(
    'aria-pressed',
    'true',
  );
  await expect(panel.getByRole('status')).toHaveText(
    'Selecciona una alerta para abrir su contexto operativo.',
  );
});

test('Lienzo: search, load a source and the empty result', async ({ page }) => {
  await page.goto('/#lienzo');
  const shell = canvas(page).getByRole('region', { name: 'Lienzo Tavimek' });
  const box = shell.getByRole('searchbox', { name: 'Buscar o cargar fuente en el lienzo' });
  const captions = shell.locator('.canvas-result > span');
  const count = shell.locator('.canvas-count strong');
  await expect(count).toHaveText('8');
  await box.fill('QRO');
  await expect(shell.locator('.canvas-result h2').first()).toHaveText(
    'Check-in de campo requiere conciliación',
  );
  await box.fill('urgente');
  await expect(shell.locator('.canvas-result h2')).toHaveText([
    'Llave de agente requiere Human Gate',
  ]);
  await box.fill('ruta 5');
  await shell.getByRole('button', { name: 'Cargar' }).click();
  await expect(captions).toHaveText(['URL']);
  await expect(shell.locator('.canvas-loaded')).toHaveText('ruta 5');
  await box.fill('<script>zzz</script>');
  await expect(count).toHaveText('0');
  await expect(shell.locator('.canvas-result h2')).toHaveText(
    'No encontré ese término en el snapshot local',
  );
  await openModule(page, 'Rezera');
  await openModule(page, 'Lienzo');
  await expect(box).toHaveValue('');
  await expect(shell.locator('.canvas-loaded')).toHaveCount(0);
});

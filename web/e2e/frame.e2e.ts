// The application frame in Chromium against the built page: routing by
// hash, the pilot tenant switcher and local projects across reloads, the
// theme toggle, the stop button and the two narrow-window layouts.

import type { Page } from '@playwright/test';
import { canvas, expect, test } from './fixtures';

const nav = (page: Page) => page.getByRole('navigation', { name: 'Navegacion Tavimek' });
const frame = (page: Page) => page.locator('#root > .app-frame');
const moduleButton = (page: Page, label: string) =>
  nav(page).getByRole('button', { name: label, exact: true });
const activeModule = (page: Page) => nav(page).locator('[aria-current="page"]');
const statusBlock = (page: Page) => page.getByRole('region', { name: 'Estado operativo' });

test.describe('routing', () => {
  // The addresses users keep in links and bookmarks, listed as they are written.
  for (const [hash, label] of [
    ['welcome', 'Welcome'],
    ['chat-principal', 'Chat Principal'],
    ['escenarios', 'Escenarios'],
    ['field-core', 'Field Core'],
    ['workspace', 'Workspace'],
    ['lienzo', 'Lienzo'],
    ['bitacora', 'Bitácora'],
    ['gestor', 'Rezera'],
    ['evaluacion', 'Evaluación'],
    // the module keys
    ['log', 'Bitácora'],
    ['manager', 'Rezera'],
    ['evidence', 'Escenarios'],
    ['canvas', 'Lienzo'],
  ] as const) {
    test(`#${hash} opens ${label} and keeps its hash`, async ({ page }) => {
      await page.goto(`/#${hash}`);
      await expect(activeModule(page)).toHaveAccessibleName(label);
      await expect(page).toHaveURL(new RegExp(`#${hash}$`));
    });
  }

  test('each module screen shows its own status strip', async ({ page }) => {
    await page.goto('/#bitacora');
    await expect(canvas(page).getByRole('heading', { level: 1 })).toHaveText('Bitácora');
    await expect(canvas(page).getByRole('complementary')).toHaveAccessibleName(
      'Bitácora · fuente source health',
    );
    await expect(canvas(page).locator('.source-health-strip .state-pill')).toHaveText(
      'FIXTURE · NO LIVE',
    );
  });

  test('an empty hash opens Welcome and becomes #welcome', async ({ page }) => {
    await page.goto('/');
    await expect(activeModule(page)).toHaveAccessibleName('Welcome');
    await expect(page).toHaveURL(/\/#welcome$/);
  });

  // The screens' folder names are neither slugs nor keys.
  for (const hash of ['no-existe', 'scenarios', 'rezera']) {
    test(`an unknown hash (#${hash}) opens Welcome and is left in place`, async ({ page }) => {
      await page.goto(`/#${hash}`);
      await expect(activeModule(page)).toHaveAccessibleName('Welcome');
      await expect(canvas(page).getByRole('complementary')).toHaveAccessibleName(
        'Welcome · fuente source health',
      );
      await expect(page).toHaveURL(new RegExp(`#${hash}$`));
    });
  }

  test('clicking modules replaces the hash without adding history entries', async ({ page }) => {
    await page.goto('/#welcome');
    const entries = await page.evaluate(() => history.length);
    await moduleButton(page, 'Bitácora').click();
    await expect(page).toHaveURL(/#bitacora$/);
    await moduleButton(page, 'Rezera').click();
    await expect(page).toHaveURL(/#gestor$/);
    await expect(canvas(page).getByRole('heading', { level: 1 })).toHaveText('Rezera');
    expect(await page.evaluate(() => history.length)).toBe(entries);
  });

  test('a typed hash selects its module and going back returns to the previous one', async ({
    page,
  }) => {
    await page.goto('/#workspace');
    await page.evaluate(() => (location.hash = '#evaluacion'));
    await expect(activeModule(page)).toHaveAccessibleName('Evaluación');
    await page.goBack();
    await expect(page).toHaveURL(/#workspace$/);
    await expect(activeModule(page)).toHaveAccessibleName('Workspace');
  });

  test('a route change scrolls the content canvas back to the top', async ({ page }) => {
    await page.setViewportSize({ width: 1440, height: 300 });
    await page.goto('/#bitacora');
    const main = canvas(page);
    await main.evaluate((el) => (el.scrollTop = el.scrollHeight));
    expect(await main.evaluate((el) => el.scrollTop)).toBeGreaterThan(0);
    await moduleButton(page, 'Rezera').click();
    await expect(canvas(page).getByRole('heading', { level: 1 })).toHaveText('Rezera');
    expect(await main.evaluate((el) => el.scrollTop)).toBe(0);
  });
});

test.describe('pilot tenant', () => {
  test('the choice and the local projects survive a reload', async ({ page }) => {
    await page.goto('/');
    const select = page.getByRole('combobox', { name: 'Tenant piloto' });
    const options = () => select.locator('option').allTextContents();
    expect(await options()).toEqual(['Ostrel', 'Dunmara']);

    await select.selectOption('dunmara');
    await expect(frame(page)).toHaveAttribute('data-pilot-tenant', 'dunmara');
    await expect(statusBlock(page).getByRole('heading')).toHaveText('Piloto · Dunmara');

    await page.getByRole('textbox', { name: 'Nuevo proyecto' }).fill('Almacén Norte');
    await page.getByRole('textbox', { name: 'Nuevo proyecto' }).press('Enter');
    await expect(frame(page)).toHaveAttribute('data-pilot-tenant', 'local-almac-n-norte');
    await expect(page.getByRole('textbox', { name: 'Nuevo proyecto' })).toHaveValue('');
    await expect(page.locator('.tenant-state')).toHaveText('LOCAL');
    await expect(statusBlock(page)).toContainText(
      'Proyecto creado localmente para prueba controlada; pendiente de vincular a backend real.',
    );

    await page.reload();
    await expect(select).toHaveValue('local-almac-n-norte');
    expect(await options()).toEqual(['Ostrel', 'Dunmara', 'Almacén Norte']);

    await select.selectOption('ostrel');
    await page.reload();
    await expect(select).toHaveValue('ostrel');
    await expect(page.locator('.tenant-state')).toHaveText('CONTROLLED');
    expect(await options()).toEqual(['Ostrel', 'Dunmara', 'Almacén Norte']);
  });

  test('a blank project name adds nothing', async ({ page }) => {
    await page.goto('/');
    await page.getByRole('textbox', { name: 'Nuevo proyecto' }).fill('   ');
    await page.getByRole('button', { name: 'Agregar proyecto' }).click();
    await expect(frame(page)).toHaveAttribute('data-pilot-tenant', 'ostrel');
    expect(
      await page.evaluate(() => localStorage.getItem('tavimek:customPilotTenants')),
    ).toBeNull();
  });
});

test.describe('top bar', () => {
  test('the theme toggle recolours the canvas and cards but not the chrome', async ({ page }) => {
    await page.goto('/#bitacora');
    const toggle = page.getByRole('button', { name: 'Cambiar tema', exact: true });
    const card = canvas(page).locator('.section-card').first();
    const topbar = page.locator('.topbar');
    // The name stays "Cambiar tema"; the word shown is the description.
    await expect(toggle).toHaveText('Day');
    await expect(toggle).toHaveAccessibleDescription('Day');
    await expect(card).toHaveCSS('background-color', 'rgb(255, 255, 255)');
    await expect(topbar).toHaveCSS('background-color', 'rgb(7, 8, 13)');

    await toggle.click();
    await expect(frame(page)).toHaveAttribute('data-theme', 'night');
    await expect(toggle).toHaveText('Night');
    await expect(toggle).toHaveAccessibleDescription('Night');
    await expect(card).toHaveCSS('background-color', 'rgb(17, 25, 37)');
    await expect(card).toHaveCSS('border-top-color', 'rgb(38, 54, 75)');
    await expect(topbar).toHaveCSS('background-color', 'rgb(7, 8, 13)');
    await expect(page.locator('.sidebar')).toHaveCSS('background-color', 'rgb(7, 8, 13)');
    await expect(page.locator('.mode-knob')).toHaveCSS('background-color', 'rgb(140, 115, 255)');

    // The theme is not stored.
    await page.reload();
    await expect(frame(page)).toHaveAttribute('data-theme', 'day');
  });

  test('the stop button pauses the runtime and the chat composer', async ({ page }) => {
    await page.goto('/#chat-principal');
    const stop = page.getByRole('button', { name: 'PARAR' });
    await expect(stop).toHaveCSS('background-color', 'rgb(236, 76, 95)');
    await stop.click();
    const resume = page.getByRole('button', { name: 'REANUDAR' });
    await expect(resume).toHaveAttribute('aria-pressed', 'true');
    await expect(resume).toHaveClass('stop-button is-paused');
    await expect(resume).toHaveCSS('background-color', 'rgb(242, 165, 27)');
    await expect(frame(page)).toHaveAttribute('data-runtime-paused', 'true');
    await expect(statusBlock(page)).toContainText('Runtime pausado por owner');
    await expect(page.getByLabel('Cuéntale a Tavimek lo que quieres lograr')).toBeDisabled();

    await resume.click();
    await expect(frame(page)).toHaveAttribute('data-runtime-paused', 'false');
    await expect(statusBlock(page)).toContainText('Runtime operativo');
    await expect(page.getByLabel('Cuéntale a Tavimek lo que quieres lograr')).toBeEnabled();
  });

  test('the disabled Instalar button is drawn at 62 % with the not-allowed cursor', async ({
    page,
  }) => {
    await page.goto('/');
    const install = statusBlock(page).getByRole('button', { name: 'Instalar' });
    await expect(install).toBeDisabled();
    await expect(install).toHaveCSS('opacity', '0.62');
    await expect(install).toHaveCSS('cursor', 'not-allowed');
  });

  test('the alerts panel opens with its five alerts and closes only by its button', async ({
    page,
  }) => {
    await page.goto('/');
    await expect(page.locator('.round-badge')).toHaveText('5');
    const alerts = page.getByRole('button', { name: 'Alertas', exact: true });
    await expect(alerts).toHaveAccessibleDescription('5');
    await alerts.click();
    const panel = page.getByRole('complementary', { name: 'Alertas Tavimek' });
    await expect(panel.locator('.alert-card')).toHaveCount(5);
    await page.mouse.click(20, 400);
    await expect(panel).toBeVisible();
    await panel.getByRole('button', { name: 'Cerrar alertas' }).click();
    await expect(panel).toHaveCount(0);
  });
});

test.describe('layout', () => {
  const box = async (page: Page, selector: string) => {
    const found = await page.locator(selector).first().boundingBox();
    if (!found) throw new Error(`${selector} is not laid out`);
    return found;
  };
  const navTops = (page: Page) =>
    page
      .locator('.nav-item')
      .evaluateAll((items) => items.map((i) => Math.round(i.getBoundingClientRect().top)));

  test('at 1261 px the sidebar sits beside the content', async ({ page }) => {
    await page.setViewportSize({ width: 1261, height: 940 });
    await page.goto('/');
    const sidebar = await box(page, '.sidebar');
    const main = await box(page, '.canvas-wrap');
    expect(sidebar.width).toBe(286);
    expect(main.x).toBeGreaterThanOrEqual(sidebar.x + sidebar.width);
    expect(main.y).toBe(sidebar.y);
    expect(new Set(await navTops(page)).size).toBe(9);
    await expect(page.locator('.side-status')).toBeVisible();
  });

  test('at 1260 px the sidebar sits above the content with two module columns', async ({
    page,
  }) => {
    await page.setViewportSize({ width: 1260, height: 940 });
    await page.goto('/');
    const sidebar = await box(page, '.sidebar');
    const main = await box(page, '.canvas-wrap');
    expect(main.y).toBeGreaterThanOrEqual(sidebar.y + sidebar.height);
    expect(Math.round(main.width)).toBe(Math.round(sidebar.width));
    const tops = await navTops(page);
    expect(tops[0]).toBe(tops[1]);
    expect(tops[2]).toBeGreaterThan(tops[1]!);
    expect(new Set(tops).size).toBe(5);
    await expect(page.locator('.side-status')).toBeVisible();
    await expect(page.locator('.source-health-detail')).toBeVisible();
  });

  test('at 680 px the modules form one row and the status block is hidden', async ({ page }) => {
    await page.setViewportSize({ width: 680, height: 940 });
    await page.goto('/#field-core');
    expect(new Set(await navTops(page)).size).toBe(1);
    const list = page.locator('.nav-list');
    expect(await list.evaluate((el) => el.scrollWidth > el.clientWidth)).toBe(true);
    await expect(page.locator('.nav-item').first()).toHaveCSS('min-width', '172px');
    await expect(page.locator('.side-status')).toBeHidden();
    await expect(page.locator('.source-health-detail')).toBeHidden();
    const sidebar = await box(page, '.sidebar');
    const main = await box(page, '.canvas-wrap');
    expect(main.y).toBeGreaterThanOrEqual(sidebar.y + sidebar.height);
  });
});

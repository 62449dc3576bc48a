import { readdirSync } from 'node:fs';
import { contentTypeFor } from '../tooling/asset-lookup.mjs';
import { HOST_COMMANDS } from '../src/bridge/contract';
import { defaultDistDir } from './serve-dist';
import { expect, test } from './fixtures';

const assetFiles = () => readdirSync(`${defaultDistDir}/assets`);
const chunkPath = (name: string) => {
  const file = assetFiles().find((f) => new RegExp(`^${name}-[\\w-]+\\.js$`).test(f));
  if (!file) throw new Error(`no ${name} chunk in dist/assets`);
  return `/assets/${file}`;
};

for (const path of ['/', '/some/deep/path?x=1#frag', '/index.html']) {
  test(`serves the frame at ${path} without console errors`, async ({ page }) => {
    const problems: string[] = [];
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text());
    });
    page.on('pageerror', (error) => problems.push(error.message));
    const requested: string[] = [];
    page.on('request', (request) => requested.push(new URL(request.url()).pathname));

    await page.goto(path);

    await expect(page).toHaveTitle('Tavimek Desktop Shell P0');
    const frame = page.locator('#root > .app-frame');
    await expect(frame).toHaveAttribute('data-fixture-mode', 'true');
    await expect(frame.getByRole('img', { name: 'Tavimek logo' })).toBeVisible();
    await expect(frame.getByRole('navigation', { name: 'Navegacion Tavimek' })).toBeVisible();
    await expect(frame.getByRole('main', { name: 'Lienzo de contenido Tavimek' })).toBeVisible();
    // The sample day (built and validated against its contracts at build
    // time) was read before the first render: its fixed status rows reach
    // the sidebar.
    await expect(frame.getByRole('region', { name: 'Estado operativo' })).toContainText(
      '5 check-ins de muestra',
    );
    await page.waitForLoadState('load');

    expect(problems).toEqual([]);
    // Welcome, the default screen, restores the session values through the
    // core bridge once it is shown; the updater and process bridges are never
    // part of the first load.
    expect(requested.filter((p) => /\/(updater|process)-/.test(p))).toEqual([]);
  });
}

test('serves the entry script and stylesheet with their content types', async ({ page }) => {
  const types = new Map<string, string | undefined>();
  page.on('response', (response) => {
    const { pathname } = new URL(response.url());
    if (pathname.startsWith('/assets/')) types.set(pathname, response.headers()['content-type']);
  });
  await page.goto('/');
  await page.waitForLoadState('load');

  const entries = [...types].filter(([p]) => /^\/assets\/index-[\w-]+\.(js|css)$/.test(p));
  expect(entries.map(([p, type]) => [p.split('.').pop(), type]).sort()).toEqual([
    ['css', contentTypeFor('.css')],
    ['js', contentTypeFor('.js')],
  ]);
  // The stylesheet actually applies: the top bar is painted dark.
  await expect(page.locator('.topbar')).toHaveCSS('background-color', 'rgb(7, 8, 13)');
});

// Without a host, every bridge call fails at once with bridge_unavailable,
// in the page's failure shape.
for (const [chunk, call] of [
  ['core', `m.invoke(${JSON.stringify(HOST_COMMANDS.processRestart)})`],
  ['process', `m.exit(0)`],
  ['updater', `m.check({ timeout: 1000 })`],
] as const) {
  test(`bridge ${chunk} chunk rejects with bridge_unavailable in a plain browser`, async ({
    page,
  }) => {
    await page.goto('/');
    // Evaluated as source text so that the dynamic import reaches the page untouched.
    const result = await page.evaluate(
      `import(${JSON.stringify(chunkPath(chunk))})
        .then((m) => ${call})
        .then((value) => ({ value }), (error) => ({ error }))`,
    );
    expect(result).toEqual({ error: { ok: false, code: 'bridge_unavailable' } });
  });
}

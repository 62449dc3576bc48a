// @vitest-environment node
// Real Vite builds of a two-module page whose main script reaches a later
// chunk with import(), with and without the plugin, so the test also shows
// that Vite would otherwise wrap the call in its preload helper.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { build, type Plugin, type Rollup } from 'vite';
import { plainDynamicImports } from './plain-dynamic-imports';

const roots: string[] = [];
afterEach(() => {
  for (const root of roots.splice(0)) rmSync(root, { recursive: true, force: true });
});

async function mainScript(later: string, plugins: Plugin[]): Promise<string> {
  const root = mkdtempSync(join(tmpdir(), 'plain-dynamic-imports-'));
  roots.push(root);
  const files: Record<string, string> = {
    'index.html': '<!doctype html><script type="module" src="./main.js"></script>',
    'main.js': "document.body.onclick = () => import('./later.js').then((m) => m.show());",
    'later.js': later,
    'later.css': 'body { color: red; }',
  };
  for (const [file, text] of Object.entries(files)) writeFileSync(join(root, file), text);
  const output = (await build({
    root,
    configFile: false,
    logLevel: 'silent',
    build: { write: false, modulePreload: false, minify: false },
    plugins,
  })) as Rollup.RollupOutput;
  const entry = output.output.find((file) => file.type === 'chunk' && file.isEntry);
  return (entry as Rollup.OutputChunk).code;
}

describe('plain dynamic imports', { timeout: 60_000 }, () => {
  it.each([
    ['without the plugin, Vite wraps import() in its preload helper', false],
    ['with it, the main script calls import() plainly', true],
  ])('%s', async (_, withPlugin) => {
    const code = await mainScript(
      'export const show = () => 1;',
      withPlugin ? [plainDynamicImports()] : [],
    );
    expect(code).toMatch(/import\(["']\.\/later-[\w-]+\.js["']\)/);
    // (Unminified, the unused helper itself is still there; the minifier drops it.)
    expect(/__vitePreload\(\s*\(\)\s*=>\s*import\(/.test(code)).toBe(!withPlugin);
  });

  it('stops the build when a later chunk brings a stylesheet of its own', async () => {
    await expect(
      mainScript("import './later.css'; export const show = () => 1;", [plainDynamicImports()]),
    ).rejects.toThrow(/brings its own stylesheet/);
  });
});

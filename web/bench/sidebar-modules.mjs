// The sidebar's modules, in order, as [label, key] pairs, read from the
// page's own list (src/app/modules.ts) so that a benchmark switches between
// exactly the modules the sidebar shows. Node does not load TypeScript, so
// the list goes through Vite's module runner.
import { fileURLToPath } from 'node:url';
import { runnerImport } from 'vite';

const modulesFile = fileURLToPath(new URL('../src/app/modules.ts', import.meta.url));

/** @returns {Promise<[label: string, key: string][]>} */
export async function sidebarModules() {
  const { module } = await runnerImport(modulesFile, { configFile: false, logLevel: 'silent' });
  return module.MODULES.map(({ label, key }) => [label, key]);
}

// Benchmark (not a test) of interaction latency in Chromium, beside the
// WebKit window's (journeys/latency.bench.ts) and on the same plan
// (latency-plan.mjs): the page's own measures (src/latency-marks.ts) after
// Playwright's mouse and keyboard, which go through Chromium's input
// pipeline as a device's events do. Debian's Chromium, in a window when a
// display is there (scripts/bench runs it on a virtual one, as the app's
// window is), headless otherwise, with the flags of the other page benches.
//
// The page is BENCH_LATENCY_DIST (a built page, e.g. web/dist-bench), or the
// shipped configuration built into a temporary folder; either is served on
// loopback with the host's fallback to index.html. Prints medians and p95
// and writes them as JSON to BENCH_LATENCY_OUT when set. Exits non-zero only
// when something could not be measured.
//
//   node bench/latency.bench.mjs
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { filesUnder, launchChromium, serve } from './harness.mjs';
import {
  VIEWPORT,
  formatReport,
  measuresSince,
  newMeasureAfter,
  pageNow,
  report,
  runPlan,
} from './latency-plan.mjs';
import { sidebarModules } from './sidebar-modules.mjs';

const webDir = fileURLToPath(new URL('..', import.meta.url));
const windowed = Boolean(process.env.DISPLAY);

function userOf(page) {
  const sidebarEntry = (label) =>
    page
      .getByRole('navigation', { name: 'Navegacion Tavimek' })
      .getByRole('button', { name: label, exact: true });
  // The pointer moves to the middle of the element and clicks, as the
  // WebKit side's xdotool does.
  const click = async (locator) => {
    const box = await locator.boundingBox();
    if (!box) throw new Error('the element is not shown');
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  };
  return {
    async openModule(label) {
      await click(sidebarEntry(label));
      await sidebarEntry(label).and(page.locator('[aria-current="page"]')).waitFor();
    },
    clickTab: (name) => click(page.getByRole('tab', { name, exact: true })),
    focus: (role, name) => click(page.getByRole(role, { name, exact: true })),
    type: (character) => page.keyboard.type(character),
    backspace: () => page.keyboard.press('Backspace'),
    clickModule: (label) => click(sidebarEntry(label)),
    newMeasureAfter: (name, since) => page.evaluate(newMeasureAfter, { name, since }),
    read: (name, since) => page.evaluate(measuresSince, { name, since }),
    now: () => page.evaluate(pageNow),
  };
}

async function measure(port, modules) {
  const browser = await launchChromium({
    headless: !windowed,
    args: [`--window-size=${VIEWPORT.width},${VIEWPORT.height}`],
  });
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`http://127.0.0.1:${port}/#welcome`);
    await page.getByRole('navigation', { name: 'Navegacion Tavimek' }).waitFor();
    const durations = await runPlan(userOf(page), modules);
    if (errors.length) throw new Error(`the page failed: ${errors.join('; ')}`);
    return durations;
  } finally {
    await browser.close();
  }
}

const scratch = mkdtempSync(join(tmpdir(), 'tavimek-latency-bench-'));
try {
  const modules = await sidebarModules();
  let dist = process.env.BENCH_LATENCY_DIST;
  if (!dist) {
    dist = join(scratch, 'dist');
    await build({
      root: webDir,
      configFile: join(webDir, 'vite.config.ts'),
      logLevel: 'silent',
      build: { outDir: dist, emptyOutDir: true },
    });
  }
  const { server, port } = await serve(filesUnder(dist));
  const before = loadavg()[0];
  let durations;
  try {
    durations = await measure(port, modules);
  } finally {
    server.close();
  }
  const result = report(
    'chromium',
    `Debian Chromium ${windowed ? 'in a window on the display' : 'headless'}, Playwright mouse and keyboard`,
    durations,
    { before, after: loadavg()[0], cores: cpus().length },
  );
  process.stdout.write(formatReport('Interaction latency, Chromium', result));
  if (process.env.BENCH_LATENCY_OUT) {
    writeFileSync(process.env.BENCH_LATENCY_OUT, `${JSON.stringify(result, null, 2)}\n`);
  }
} catch (error) {
  process.stderr.write(`bench: ${error instanceof Error ? error.message : String(error)}\n`);
  process.exitCode = 1;
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

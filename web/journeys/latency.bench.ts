// Benchmark (not a test) of interaction latency in the real app's WebKit
// window: real X input through the suite's harness (xdotool) and the page's
// own measures (src/latency-marks.ts) read over WebDriver, following the
// plan Chromium gets too (bench/latency-plan.mjs, bench/latency.bench.mjs):
// 40 keystrokes in the chat composer, Lienzo's search typed and erased, 20
// module switches, half of them into the heaviest screen.
//
// Prints medians and p95 and writes them as JSON to BENCH_LATENCY_OUT when
// set. scripts/bench runs it against its own build of the host (that build's
// automation executable, build/bench-host/automation/…), on a virtual
// display with a private keyring, as scripts/run-journeys runs the journeys:
//
//   TAVIMEK_APP=... scripts/with-display bash -c 'TAVIMEK_KEYRING_DISPLAY=$DISPLAY \
//     exec host/tests/with-keyring bash -c "cd web && npx playwright test -c journeys-bench.config.ts"'

import { test } from '@playwright/test';
import { writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import {
  formatReport,
  measuresSince,
  newMeasureAfter,
  pageNow,
  report,
  runPlan,
  type Measure,
  type PlanUser,
} from '../bench/latency-plan.mjs';
import { MODULES } from '../src/app/modules';
import { AppWindow } from './app-window';
import { byRole, eventually } from './read';

let app: AppWindow | undefined;
test.afterEach(async () => {
  await app?.close();
});

function userOf(app: AppWindow): PlanUser {
  const sidebarEntry = async (label: string) =>
    byRole(app, 'button', label, await byRole(app, 'navigation', 'Navegacion Tavimek'));
  return {
    async openModule(label) {
      const entry = await sidebarEntry(label);
      await app.click(entry);
      await eventually(async () =>
        (await entry.getAttribute('aria-current')) === 'page' ? true : undefined,
      );
    },
    async clickTab(name) {
      await app.click(await byRole(app, 'tab', name));
    },
    async focus(role, name) {
      await app.click(await byRole(app, role, name));
    },
    type: (character) => app.type(character),
    backspace: () => app.press('BackSpace'),
    async clickModule(label) {
      await app.click(await sidebarEntry(label));
    },
    newMeasureAfter: (name, since) =>
      app.driver.executeAsyncScript<number>(
        `const done = arguments[arguments.length - 1];
         (${newMeasureAfter})(arguments[0]).then(done);`,
        { name, since },
      ),
    read: (name, since) => app.driver.executeScript<Measure[]>(measuresSince, { name, since }),
    now: () => app.driver.executeScript<number>(pageNow),
  };
}

test('interaction latency in the WebKit window', async () => {
  const before = loadavg()[0]!;
  app = await AppWindow.open();
  const durations = await runPlan(
    userOf(app),
    MODULES.map(({ label, key }) => [label, key]),
  );
  const result = report(
    'webkit',
    'the app’s WebKitGTK window on a virtual display, real X input (xdotool)',
    durations,
    { before, after: loadavg()[0]!, cores: cpus().length },
  );
  process.stdout.write(`\n${formatReport('Interaction latency, WebKit window', result)}`);
  if (process.env.BENCH_LATENCY_OUT) {
    writeFileSync(process.env.BENCH_LATENCY_OUT, `${JSON.stringify(result, null, 2)}\n`);
  }
});

// Input to pixels on screen, from outside the window, for the app and its
// references, run by scripts/bench on one virtual display
// (scripts/with-display). The page's own measures end at its painted frame;
// this goes on until the window has put the frame on screen.
//
//   node scripts/bench-input.mjs --config <file.json> --out <results.json>
//
// The config names the programs ({app, bare, tool, dist}), the loopback
// ports (paintPort, servePort), runs, counts ({keys, clicks, hovers,
// noops}), the tool's limits (limitMs, quietMs, settleMaxMs) and logDir.
// The contenders, interleaved over the runs (A B C A B C ...):
//   - app: the desktop shell as built for users; it starts on Welcome and
//     is driven by clicks at the positions of the sidebar's entries;
//   - chromium: Debian's Chromium --app on the same page, served on loopback;
//   - bare: a bare GTK4 + WebKitGTK window (host/bench/bare_webview) on a
//     page with one text field: the floor, keystrokes only.
//   - variants (config "variants", none unless asked): the app's or the bare
//     window's command and plan ({base: "app"|"bare"}, default the app) with
//     one knob changed, each {name, description, env, gtkSettings, gtkCss}:
//     environment variables, GTK settings written to the run's own
//     gtk-4.0/settings.ini (read by GTK and by the page's view), or a GTK
//     style sheet written to its gtk-4.0/gtk.css.
// Config "only" (a list of contender names) runs just those, for exploring.
// Each run starts the contender with fresh XDG directories, waits for the
// page's first-paint report, finds its window (by _NET_WM_PID over its
// process tree) and sends the plan (scripts/lib/input-screen.mjs) through
// host/bench/input_to_screen: before each input the window is let settle,
// its pixels are taken, and the measure is the time to the first damage
// whose pixels differ (a caret's blink excluded). The positions come once
// from the page's layout in headless Chromium at the same viewport
// (getBoundingClientRect through Playwright), which the app's window and
// Chromium's show at the same place: both draw the page over the whole
// window, which the results record.
// Exit status: 0 when every contender was measured at least once, 1
// otherwise, 2 on usage or set-up errors.
import { spawn } from 'node:child_process';
import {
  closeSync,
  mkdirSync,
  mkdtempSync,
  openSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:http';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { createInterface } from 'node:readline';
import { filesUnder, launchChromium, serve } from '../web/bench/harness.mjs';
import {
  CLICK_INTERVAL_MS,
  COMPOSER_TEXT,
  COMPOSER_TEXTBOX,
  KEY_INTERVAL_MS,
  VIEWPORT,
  pacer,
} from '../web/bench/latency-plan.mjs';
import { sidebarModules } from '../web/bench/sidebar-modules.mjs';
import { assetRequestHandler, readAssets } from '../web/tooling/asset-lookup.mjs';
import { inputPlan, noopChanges, summarizePhase } from './lib/input-screen.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const PHASES = ['key', 'click', 'hover'];

function parseArgs(argv) {
  const args = {};
  for (let i = 2; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || argv[i + 1] === undefined) return null;
    args[argv[i].slice(2)] = argv[i + 1];
  }
  return args.config && args.out ? args : null;
}

// ---------------------------------------------------------------- processes

/** The started process, its descendants and whatever else shares its session. */
function processTree(root) {
  const table = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (fields[0] !== 'Z')
        table.set(Number(name), {
          ppid: Number(fields[1]),
          session: Number(fields[3]),
        });
    } catch {
      // ended meanwhile
    }
  }
  const members = new Set();
  if (table.has(root)) members.add(root);
  for (const [pid, p] of table) if (p.session === root) members.add(pid);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, p] of table) {
      if (!members.has(pid) && members.has(p.ppid)) {
        members.add(pid);
        grew = true;
      }
    }
  }
  return [...members];
}

async function killTree(root) {
  for (let attempt = 0; attempt < 50; attempt++) {
    const tree = processTree(root);
    if (tree.length === 0) return true;
    for (const pid of tree) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
    await sleep(100);
  }
  return processTree(root).length === 0;
}

// ------------------------------------------------------------------ servers

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

/** Resolves `next()` when a page reports its first paint. */
async function startPaintListener(port) {
  let waiting = null;
  const server = createServer((request, response) => {
    request.resume();
    request.on('end', () => {
      response.writeHead(204, { 'Access-Control-Allow-Origin': '*' }).end();
      if (request.method === 'POST' && waiting) {
        const resolve = waiting;
        waiting = null;
        resolve(true);
      }
    });
  });
  await listen(server, port);
  return {
    server,
    next: () => new Promise((resolve) => (waiting = resolve)),
    cancel: () => (waiting = null),
  };
}

/** The floor's page: one text field where the app's composer is, and the first-paint report. */
function floorPage(dir, paintPort, field) {
  writeFileSync(
    join(dir, 'index.html'),
    `<!doctype html>
<html lang="es-MX"><head><meta charset="utf-8"><title>Campo</title></head>
<body style="margin:0;font:16px sans-serif">
<input aria-label="campo" style="position:absolute;left:${field.x}px;top:${field.y}px;width:${field.width}px;height:${field.height}px;font:inherit;box-sizing:border-box">
<script>
requestAnimationFrame(() => setTimeout(() => fetch('http://127.0.0.1:${paintPort}/painted',
  { method: 'POST', mode: 'no-cors', body: String(performance.now()) }).catch(() => undefined), 0));
</script>
</body></html>
`,
  );
}

// ------------------------------------------------------------------ layout

/** Positions of the sidebar's entries, the composer and the content, from headless Chromium. */
async function pageLayout(port, modules) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    await page.goto(`http://127.0.0.1:${port}/`);
    const nav = page.getByRole('navigation', { name: 'Navegacion Tavimek' });
    await nav.waitFor();
    const entries = {};
    for (const [label] of modules) {
      entries[label] = await nav.getByRole('button', { name: label, exact: true }).boundingBox();
    }
    await nav.getByRole('button', { name: 'Chat Principal', exact: true }).click();
    const composer = page.getByRole('textbox', {
      name: COMPOSER_TEXTBOX,
      exact: true,
    });
    await composer.waitFor();
    return {
      entries,
      composer: await composer.boundingBox(),
      main: await page.getByRole('main').boundingBox(),
    };
  } finally {
    await browser.close();
  }
}

// ------------------------------------------------------------------ the tool

/** host/bench/input_to_screen as a function: one command, one JSON answer. */
function startTool(path, config, log) {
  const child = spawn(
    path,
    ['--limit', config.limitMs, '--quiet', config.quietMs, '--settle-max', config.settleMaxMs].map(
      String,
    ),
    { stdio: ['pipe', 'pipe', log] },
  );
  const lines = createInterface({ input: child.stdout });
  const pending = [];
  lines.on('line', (line) => pending.shift()?.(line));
  child.on('exit', () => {
    for (const resolve of pending.splice(0)) resolve(null);
  });
  const ask = (command, timeoutMs) =>
    new Promise((resolve) => {
      const timer = setTimeout(
        () => resolve({ ok: false, error: `no answer to "${command}"` }),
        timeoutMs,
      );
      pending.push((line) => {
        clearTimeout(timer);
        try {
          resolve(line === null ? { ok: false, error: 'the tool ended' } : JSON.parse(line));
        } catch {
          resolve({ ok: false, error: `unreadable answer: ${line}` });
        }
      });
      child.stdin.write(`${command}\n`);
    });
  return {
    ask,
    stop: () => {
      child.stdin.end();
      child.kill('SIGKILL');
    },
  };
}

// --------------------------------------------------------------------- runs

let current = null;
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    if (current !== null) void killTree(current).finally(() => process.exit(2));
    else process.exit(2);
  });
}

async function runOnce(contender, config, label, paints) {
  const profile = mkdtempSync(join(tmpdir(), 'tavimek-bench-input.'));
  for (const dir of ['data', 'cache', 'config']) mkdirSync(join(profile, dir));
  const gtkDir = join(profile, 'config', 'gtk-4.0');
  if (contender.gtkSettings || contender.gtkCss) mkdirSync(gtkDir);
  if (contender.gtkSettings) {
    const lines = Object.entries(contender.gtkSettings).map(([key, value]) => `${key}=${value}`);
    writeFileSync(join(gtkDir, 'settings.ini'), `[Settings]\n${lines.join('\n')}\n`);
  }
  if (contender.gtkCss) writeFileSync(join(gtkDir, 'gtk.css'), contender.gtkCss);
  const command = contender.command.map((arg) => arg.replaceAll('{profile}', profile));
  const log = openSync(join(config.logDir, `${contender.name}-${label}.log`), 'w');
  const result = { ok: false, answers: [] };
  const painted = paints.next();
  const child = spawn(command[0], command.slice(1), {
    env: {
      ...process.env,
      XDG_DATA_HOME: join(profile, 'data'),
      XDG_CACHE_HOME: join(profile, 'cache'),
      XDG_CONFIG_HOME: join(profile, 'config'),
      ...(contender.env ?? {}),
    },
    detached: true,
    stdio: ['ignore', log, log],
  });
  current = child.pid ?? null;
  const exited = new Promise((resolve) => {
    child.once('exit', () => resolve('exited'));
    child.once('error', () => resolve('exited'));
  });
  const tool = startTool(config.tool, config, log);
  try {
    const first = await Promise.race([painted, exited, sleep(60000).then(() => 'timeout')]);
    paints.cancel();
    if (first !== true)
      throw new Error(first === 'exited' ? 'exited before painting' : 'no first paint in 60 s');
    let found = null;
    for (let tries = 0; tries < 60 && !found?.ok; tries++) {
      found = await tool.ask(`find ${processTree(child.pid).join(',')} 500`, 5000);
    }
    if (!found?.ok) throw new Error(`no window: ${found?.error}`);
    result.window = { width: found.width, height: found.height };
    const answerTimeout = config.limitMs + 2 * config.settleMaxMs + 5000;
    await tool.ask('settle', answerTimeout);
    const paced = {
      key: pacer(KEY_INTERVAL_MS),
      click: pacer(CLICK_INTERVAL_MS),
      hover: pacer(CLICK_INTERVAL_MS),
    };
    for (const step of contender.plan) {
      await paced[step.phase]?.();
      const answer = await tool.ask(step.command, answerTimeout);
      if (!answer.ok) throw new Error(`${step.command}: ${answer.error}`);
      if (step.phase !== 'setup') result.answers.push({ phase: step.phase, ...answer });
    }
    result.ok = true;
  } catch (error) {
    result.error = error.message;
  } finally {
    tool.stop();
    closeSync(log);
    if (child.pid !== undefined && !(await killTree(child.pid))) result.straggler = true;
    current = null;
    await Promise.race([exited, sleep(2000)]);
    rmSync(profile, { recursive: true, force: true });
  }
  return result;
}

function summarize(contender, runs) {
  const ok = runs.filter((r) => r.ok);
  const window = ok[0]?.window ?? null;
  const windowPx = window ? window.width * window.height : 0;
  const answers = ok.flatMap((r) => r.answers);
  const of = (phase) => answers.filter((a) => a.phase === phase);
  const summary = {
    description: contender.description,
    runs: runs.length,
    succeeded: ok.length,
    window,
    noop: { n: of('noop').length, changed: noopChanges(of('noop')) },
    errors: runs.filter((r) => !r.ok).map((r) => r.error),
  };
  for (const phase of PHASES) {
    if (of(phase).length) summary[phase] = summarizePhase(of(phase), windowPx);
  }
  return summary;
}

async function main() {
  const args = parseArgs(process.argv);
  if (!args) {
    console.error('usage: bench-input.mjs --config <file.json> --out <results.json>');
    process.exit(2);
  }
  const config = {
    runs: 3,
    counts: { keys: 40, clicks: 20, hovers: 20, noops: 6 },
    limitMs: 2000,
    quietMs: 400,
    settleMaxMs: 5000,
    pauseMs: 500,
    ...JSON.parse(readFileSync(args.config, 'utf8')),
  };
  mkdirSync(config.logDir, { recursive: true });
  const scratch = mkdtempSync(join(tmpdir(), 'tavimek-bench-input-page.'));
  let paints;
  let pageServer;
  try {
    paints = await startPaintListener(config.paintPort);
    pageServer = await listen(
      createServer(assetRequestHandler(readAssets(config.dist))),
      config.servePort,
    );
  } catch (error) {
    console.error(`bench-input: cannot listen on loopback: ${error.message}`);
    process.exit(2);
  }

  const modules = await sidebarModules();
  const probe = await serve(filesUnder(config.dist));
  let layout;
  try {
    layout = await pageLayout(probe.port, modules);
  } finally {
    probe.server.close();
  }
  // The floor's field sits where the composer does, at its size.
  floorPage(scratch, config.paintPort, layout.composer);
  const floorLayout = { field: layout.composer };

  const chromium = [
    '/usr/bin/chromium',
    `--app=http://127.0.0.1:${config.servePort}/`,
    '--user-data-dir={profile}/chromium',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--no-sandbox',
    // No bar about the missing sandbox over the page, which would move it down.
    '--test-type',
    '--password-store=basic',
    `--window-size=${VIEWPORT.width},${VIEWPORT.height}`,
  ];
  const appPlan = inputPlan(layout, config.counts, COMPOSER_TEXT, modules);
  const floorPlan = inputPlan(floorLayout, config.counts, COMPOSER_TEXT);
  const allContenders = [
    {
      name: 'app',
      description: 'the desktop shell as built for users',
      command: [config.app],
      plan: appPlan,
    },
    ...(config.variants ?? []).map((variant) =>
      variant.base === 'bare'
        ? {
            ...variant,
            command: [config.bare, scratch],
            env: { GSK_RENDERER: 'cairo', ...variant.env },
            plan: floorPlan,
          }
        : { ...variant, command: [config.app], plan: appPlan },
    ),
    {
      name: 'chromium',
      description: 'Debian Chromium --app, same page on loopback',
      command: chromium,
      plan: inputPlan(layout, config.counts, COMPOSER_TEXT, modules),
    },
    {
      name: 'bare',
      description: 'bare GTK4 + WebKitGTK window, one text field (keystrokes only)',
      command: [config.bare, scratch],
      env: { GSK_RENDERER: 'cairo' },
      plan: floorPlan,
    },
  ];
  const contenders = config.only
    ? allContenders.filter((c) => config.only.includes(c.name))
    : allContenders;

  const loadAverage = {
    before: loadavg()[0],
    after: null,
    cores: cpus().length,
  };
  const results = Object.fromEntries(contenders.map((c) => [c.name, []]));
  const started = performance.now();
  for (let round = 1; round <= config.runs; round++) {
    for (const contender of contenders) {
      const r = await runOnce(contender, config, `run${round}`, paints);
      results[contender.name].push(r);
      const line = r.ok
        ? PHASES.map((phase) => {
            const ms = r.answers.filter((a) => a.phase === phase && a.ms !== null).map((a) => a.ms);
            return ms.length
              ? `${phase} ${ms.sort((a, b) => a - b)[Math.floor(ms.length / 2)].toFixed(0)} ms`
              : null;
          })
            .filter(Boolean)
            .join(', ')
        : `FAILED: ${r.error}`;
      console.log(`  run${round} ${contender.name.padEnd(9)} ${line}`);
      await sleep(config.pauseMs);
    }
  }
  loadAverage.after = loadavg()[0];
  paints.server.close();
  pageServer.close();
  rmSync(scratch, { recursive: true, force: true });

  const summary = Object.fromEntries(
    contenders.map((c) => [c.name, summarize(c, results[c.name])]),
  );
  writeFileSync(
    args.out,
    `${JSON.stringify(
      {
        config,
        layout,
        summary,
        loadAverage,
        elapsedS: (performance.now() - started) / 1000,
        results,
      },
      null,
      2,
    )}\n`,
  );
  const silent = contenders.filter((c) => summary[c.name].succeeded === 0);
  if (silent.length) {
    console.error(`bench-input: never measured: ${silent.map((c) => c.name).join(', ')}`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`bench-input: ${error.stack ?? error}`);
  process.exit(2);
});

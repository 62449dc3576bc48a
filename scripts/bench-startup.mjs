// Whole-process start-up and memory of the desktop host and its references,
// run by scripts/bench on a virtual display (scripts/with-display).
//
//   node scripts/bench-startup.mjs --config <file.json> --out <results.json>
//
// The config names the contenders ({name, command: [...], env: {...}}), the
// page directory served over loopback for browsers (serveDir, servePort), the
// port the bench page reports its first paint to (paintPort), the number of
// runs, and where logs go. Every contender is run once to warm the file
// caches, then `runs` times, interleaved (A B C A B C ...). Each run:
//   - gets fresh XDG data, cache and config directories (a cold profile);
//   - starts in a session of its own; the time is taken just before spawn;
//   - first paint = arrival of the page's POST at the loopback listener
//     minus that time (the POST body, the page's own performance.now(), is
//     kept for reference);
//   - `settleMs` after the paint, RSS (VmRSS) and PSS (smaps_rollup) are
//     summed over the process tree: descendants of the started process and
//     anything else left in its session;
//   - the whole tree is killed and the run waits until it is gone.
// A run that does not paint within `timeoutMs` is recorded as failed.
// Exit status: 0 when every contender painted at least once, 1 otherwise,
// 2 on usage or set-up errors.
import { spawn } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  openSync,
  readSync,
  closeSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:http';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { assetRequestHandler, readAssets } from '../web/tooling/asset-lookup.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function parseArgs(argv) {
  const args = {};
  for (let i = 2; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || argv[i + 1] === undefined) return null;
    args[argv[i].slice(2)] = argv[i + 1];
  }
  return args.config && args.out ? args : null;
}

// ---------------------------------------------------------------- processes

/** Every process: pid -> {ppid, session, comm}. */
function processTable() {
  const table = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    const close = stat.lastIndexOf(')');
    const comm = stat.slice(stat.indexOf('(') + 1, close);
    const fields = stat.slice(close + 2).split(' ');
    // fields[0] state, [1] ppid, [2] pgrp, [3] session
    if (fields[0] === 'Z') continue;
    table.set(Number(name), { ppid: Number(fields[1]), session: Number(fields[3]), comm });
  }
  return table;
}

/** The started process, its descendants and whatever else shares its session. */
function processTree(root) {
  const table = processTable();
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
  return [...members].map((pid) => ({ pid, comm: describe(pid, table.get(pid).comm) }));
}

/** The process name, with the role of a browser's helper processes ("--type=renderer"). */
function describe(pid, comm) {
  try {
    const type = /\0--type=([^\0]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'latin1'));
    return type ? `${comm} ${type[1]}` : comm;
  } catch {
    return comm;
  }
}

function kilobytes(text, field) {
  const match = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(text);
  return match ? Number(match[1]) : 0;
}

function memoryOf(tree) {
  let rss = 0;
  let pss = 0;
  const processes = [];
  for (const { pid, comm } of tree) {
    try {
      const r = kilobytes(readFileSync(`/proc/${pid}/status`, 'utf8'), 'VmRSS');
      const p = kilobytes(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'), 'Pss');
      rss += r;
      pss += p;
      processes.push({ comm, rssKb: r, pssKb: p });
    } catch {
      // ended between listing and reading: counts as nothing
    }
  }
  return { rssKb: rss, pssKb: pss, processes };
}

/**
 * Resident memory of the tree with every physical page counted once, however
 * many of the tree's processes map it: unlike PSS it does not shrink when
 * unrelated processes share the same libraries, and unlike summed RSS it does
 * not count a library once per process. Reads the page frame numbers from
 * /proc/PID/pagemap (root only; null when they are hidden).
 */
function uniqueKb(tree) {
  const pages = new Set();
  const buffer = Buffer.alloc(1 << 20);
  let hidden = false;
  for (const { pid } of tree) {
    let smaps;
    let fd;
    try {
      smaps = readFileSync(`/proc/${pid}/smaps`, 'utf8');
      fd = openSync(`/proc/${pid}/pagemap`, 'r');
    } catch {
      continue; // ended meanwhile
    }
    try {
      for (const block of smaps.split(/\n(?=[0-9a-f]+-[0-9a-f]+ )/)) {
        const range = /^([0-9a-f]+)-([0-9a-f]+) /.exec(block);
        if (!range || kilobytes(block, 'Rss') === 0) continue;
        let page = parseInt(range[1], 16) / 4096;
        const end = parseInt(range[2], 16) / 4096;
        while (page < end) {
          const count = Math.min(end - page, buffer.length / 8);
          const read = readSync(fd, buffer, 0, count * 8, page * 8);
          for (let i = 0; i + 8 <= read; i += 8) {
            const high = buffer.readUInt32LE(i + 4);
            if ((high & 0x80000000) === 0) continue; // not present
            const frame = (high & 0x7fffff) * 4294967296 + buffer.readUInt32LE(i);
            if (frame === 0) hidden = true;
            else pages.add(frame);
          }
          if (read < count * 8) break;
          page += count;
        }
      }
    } catch {
      // ended while being read: what was read still counts
    } finally {
      closeSync(fd);
    }
  }
  return hidden ? null : pages.size * 4;
}

async function killTree(root) {
  for (let attempt = 0; attempt < 50; attempt++) {
    const tree = processTree(root);
    if (tree.length === 0) return true;
    for (const { pid } of tree) {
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

/** The page directory over loopback HTTP, with the host's lookup rules and content types. */
function startPageServer(dir, port) {
  return listen(createServer(assetRequestHandler(readAssets(dir))), port);
}

/** Records when each first-paint report arrives; `next()` waits for one. */
function startPaintListener(port) {
  let waiting = null;
  const server = createServer((request, response) => {
    const arrival = performance.now();
    let body = '';
    request.setEncoding('utf8');
    request.on('data', (chunk) => (body += chunk));
    request.on('end', () => {
      response.writeHead(204, { 'Access-Control-Allow-Origin': '*' }).end();
      if (request.method === 'POST' && waiting) {
        const resolve = waiting;
        waiting = null;
        resolve({ arrival, pageNow: Number(body) });
      }
    });
  });
  const listener = {
    server,
    next: () => new Promise((resolve) => (waiting = resolve)),
    cancel: () => (waiting = null),
  };
  return listen(server, port).then(() => listener);
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

// --------------------------------------------------------------------- runs

// The run in progress, so that a signal can take its processes down too.
let current = null;
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    if (current !== null) void killTree(current).finally(() => process.exit(2));
    else process.exit(2);
  });
}

async function runOnce(contender, config, label, paints) {
  const profile = mkdtempSync(join(tmpdir(), 'tavimek-bench-run.'));
  for (const dir of ['data', 'cache', 'config']) mkdirSync(join(profile, dir));
  const command = contender.command.map((arg) => arg.replaceAll('{profile}', profile));
  const env = {
    ...process.env,
    XDG_DATA_HOME: join(profile, 'data'),
    XDG_CACHE_HOME: join(profile, 'cache'),
    XDG_CONFIG_HOME: join(profile, 'config'),
    ...(contender.env ?? {}),
  };
  const log = openSync(join(config.logDir, `${contender.name}-${label}.log`), 'w');
  const result = { ok: false };

  const painted = paints.next();
  const start = performance.now();
  const child = spawn(command[0], command.slice(1), {
    env,
    detached: true, // a session of its own, so the whole tree can be found
    stdio: ['ignore', log, log],
  });
  closeSync(log);
  current = child.pid ?? null;
  const exited = new Promise((resolve) => {
    child.once('exit', (code, signal) => resolve({ exited: true, code, signal }));
    child.once('error', (error) => resolve({ exited: true, error: error.message }));
  });
  const timeout = sleep(config.timeoutMs).then(() => ({ timedOut: true }));
  const first = await Promise.race([painted, exited, timeout]);
  paints.cancel();

  if (first.arrival !== undefined) {
    result.ok = true;
    result.paintMs = first.arrival - start;
    result.pageNowMs = first.pageNow;
    await Promise.race([sleep(config.settleMs), exited]);
    const tree = processTree(child.pid);
    if (tree.length === 0) {
      result.ok = false;
      result.error = 'ended before its memory was read';
    } else {
      Object.assign(result, memoryOf(tree));
      const t = performance.now();
      result.uniqueKb = uniqueKb(tree);
      result.uniqueReadMs = performance.now() - t;
    }
  } else if (first.timedOut) {
    result.error = `no first paint within ${config.timeoutMs} ms`;
  } else {
    result.error = `exited before painting (${first.error ?? first.signal ?? `status ${first.code}`})`;
  }

  if (child.pid !== undefined && !(await killTree(child.pid))) {
    result.straggler = true;
  }
  current = null;
  await Promise.race([exited, sleep(2000)]);
  rmSync(profile, { recursive: true, force: true });
  return result;
}

const median = (values) => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return null;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

/** Median memory per process name over the successful runs. */
function breakdown(runs) {
  const byComm = new Map();
  for (const run of runs) {
    const perRun = new Map();
    for (const p of run.processes ?? []) {
      const entry = perRun.get(p.comm) ?? { count: 0, pssKb: 0, rssKb: 0 };
      entry.count += 1;
      entry.pssKb += p.pssKb;
      entry.rssKb += p.rssKb;
      perRun.set(p.comm, entry);
    }
    for (const [comm, entry] of perRun) {
      if (!byComm.has(comm)) byComm.set(comm, []);
      byComm.get(comm).push(entry);
    }
  }
  return [...byComm].map(([comm, entries]) => ({
    comm,
    count: median(entries.map((e) => e.count)),
    pssKb: median(entries.map((e) => e.pssKb)),
    rssKb: median(entries.map((e) => e.rssKb)),
  }));
}

async function main() {
  const args = parseArgs(process.argv);
  if (!args) {
    console.error('usage: bench-startup.mjs --config <file.json> --out <results.json>');
    process.exit(2);
  }
  const config = {
    runs: 7,
    warmup: 1,
    timeoutMs: 30000,
    settleMs: 1000,
    pauseMs: 500,
    ...JSON.parse(readFileSync(args.config, 'utf8')),
  };
  mkdirSync(config.logDir, { recursive: true });
  for (const c of config.contenders) {
    if (!existsSync(c.command[0])) {
      console.error(`bench-startup: ${c.name}: ${c.command[0]} does not exist`);
      process.exit(2);
    }
  }

  let paints;
  let pageServer;
  try {
    paints = await startPaintListener(config.paintPort);
    pageServer = await startPageServer(config.serveDir, config.servePort);
  } catch (error) {
    console.error(`bench-startup: cannot listen on loopback: ${error.message}`);
    process.exit(2);
  }

  const results = Object.fromEntries(config.contenders.map((c) => [c.name, []]));
  const stragglers = [];
  // The machine is shared: its load goes with the figures.
  const loadAverage = { before: loadavg()[0], after: null, cores: cpus().length };
  const rounds = config.warmup + config.runs;
  for (let round = 0; round < rounds; round++) {
    const warm = round < config.warmup;
    for (const contender of config.contenders) {
      const label = warm ? `warmup${round + 1}` : `run${round - config.warmup + 1}`;
      const r = await runOnce(contender, config, label, paints);
      if (r.straggler) stragglers.push(`${contender.name} ${label}`);
      const shown = r.ok
        ? `paint ${r.paintMs.toFixed(0)} ms (page ${r.pageNowMs.toFixed(0)} ms), ` +
          `PSS ${(r.pssKb / 1024).toFixed(0)} MB, RSS ${(r.rssKb / 1024).toFixed(0)} MB, ` +
          `unique ${r.uniqueKb === null ? 'n/a' : (r.uniqueKb / 1024).toFixed(0)} MB ` +
          `(${r.uniqueReadMs.toFixed(0)} ms), ` +
          `${r.processes.length} processes`
        : `FAILED: ${r.error}`;
      console.log(`  ${label.padEnd(8)} ${contender.name.padEnd(14)} ${shown}`);
      if (!warm) results[contender.name].push(r);
      await sleep(config.pauseMs);
    }
  }
  paints.server.close();
  pageServer.close();
  pageServer.closeAllConnections();
  paints.server.closeAllConnections();

  const summary = {};
  for (const c of config.contenders) {
    const ok = results[c.name].filter((r) => r.ok);
    summary[c.name] = {
      description: c.description ?? c.name,
      runs: results[c.name].length,
      succeeded: ok.length,
      paintMs: median(ok.map((r) => r.paintMs)),
      pageNowMs: median(ok.map((r) => r.pageNowMs)),
      pssKb: median(ok.map((r) => r.pssKb)),
      rssKb: median(ok.map((r) => r.rssKb)),
      uniqueKb: median(ok.map((r) => r.uniqueKb ?? NaN)),
      paintRangeMs: ok.length
        ? [Math.min(...ok.map((r) => r.paintMs)), Math.max(...ok.map((r) => r.paintMs))]
        : null,
      processes: breakdown(ok),
      errors: results[c.name].filter((r) => !r.ok).map((r) => r.error),
    };
  }
  loadAverage.after = loadavg()[0];
  writeFileSync(
    args.out,
    JSON.stringify({ config, summary, results, stragglers, loadAverage }, null, 2),
  );
  if (stragglers.length)
    console.log(`bench-startup: processes survived killing after: ${stragglers.join(', ')}`);
  const silent = config.contenders.filter((c) => summary[c.name].succeeded === 0);
  if (silent.length) {
    console.error(`bench-startup: never painted: ${silent.map((c) => c.name).join(', ')}`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`bench-startup: ${error.stack ?? error}`);
  process.exit(2);
});

// Profile (not a test, not a benchmark figure) of the sample day's first
// loadSampleDay() on a fresh Chromium page: where its time goes, from the
// CPU profile of BENCH_RUNS (default 10) cold page loads taken through CDP.
// The bench page (bench/sample-day.html) is built unminified, with Valibot,
// the contracts and the sample day in chunks of their own, so that each
// sample can be put down to a builder or reader (by its stack) and to a part of the
// code (by its script). Samples overlap the call only when they fall under
// loadSampleDay() on the stack; the profiler's own overhead inflates all
// figures alike, so read the shares, not the milliseconds.
//
//   node bench/sample-day-profile.mjs [--intl-warm]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { filesUnder, launchChromium, serve } from './harness.mjs';

const webDir = fileURLToPath(new URL('..', import.meta.url));
const runs = Number(process.env.BENCH_RUNS ?? 10);
const intlQuery = process.argv.includes('--intl-warm') ? '' : '?intl=cold';
const scratch = mkdtempSync(join(tmpdir(), 'tavimek-sample-day-profile-'));
const out = (line = '') => process.stdout.write(`${line}\n`);

function chunkOf(id) {
  if (id.includes(`${sep}node_modules${sep}valibot${sep}`)) return 'valibot';
  if (id.includes(`${sep}src${sep}contracts${sep}`)) return 'contracts';
  if (id.includes(`${sep}src${sep}sample-day${sep}`)) return 'sampleday';
  return undefined;
}

async function buildPage() {
  const outDir = join(scratch, 'page');
  await build({
    root: webDir,
    configFile: false,
    base: '/',
    logLevel: 'silent',
    build: {
      outDir,
      emptyOutDir: true,
      minify: false,
      rollupOptions: {
        input: join(webDir, 'bench', 'sample-day.html'),
        output: { manualChunks: chunkOf },
      },
    },
  });
  return filesUnder(outDir);
}

// The builders whose inclusive time is reported, outermost first.
const BUILDERS = new Set([
  'buildOrganisation',
  'buildReferenceTenant',
  'buildPlanAndWork',
  'fixtureIdempotencyKey',
  'buildEvidenceChain',
  'buildOutbox',
  'buildField',
  'buildReviews',
  'buildPeopleReview',
  'buildAccessGrant',
  'buildConversation',
  'buildDerived',
  'buildDisplayModel',
  'parseSampleDay',
  'familiesByKey',
  'deepFreeze',
]);

function partOf(node) {
  const { url, functionName } = node.callFrame;
  if (!url) return functionName.startsWith('(') ? functionName : `native ${functionName}`;
  for (const part of ['valibot', 'contracts', 'sampleday'])
    if (url.includes(`/${part}-`)) return part;
  return 'other script';
}

function attribute(profile, byBuilder, byPart, byFunction) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  let total = 0;
  profile.samples.forEach((id, i) => {
    const ms = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    const stack = [];
    for (let at = id; at !== undefined; at = parent.get(at)) stack.push(nodes.get(at));
    const top = stack.findIndex((n) => n.callFrame.functionName === 'loadSampleDay');
    if (top < 0) return;
    total += ms;
    const builder =
      stack
        .slice(0, top)
        .reverse()
        .find((n) => BUILDERS.has(n.callFrame.functionName))?.callFrame.functionName ??
      '(loadSampleDay itself)';
    byBuilder.set(builder, (byBuilder.get(builder) ?? 0) + ms);
    const part = partOf(stack[0]);
    byPart.set(part, (byPart.get(part) ?? 0) + ms);
    const fn = `${stack[0].callFrame.functionName || '(anonymous)'} [${part}]`;
    byFunction.set(fn, (byFunction.get(fn) ?? 0) + ms);
  });
  return total;
}

try {
  const { server, port } = await serve(await buildPage());
  const browser = await launchChromium();
  const byBuilder = new Map();
  const byPart = new Map();
  const byFunction = new Map();
  let total = 0;
  try {
    for (let run = 0; run <= runs; run += 1) {
      const context = await browser.newContext();
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
      await cdp.send('Profiler.start');
      await page.goto(`http://127.0.0.1:${port}/bench/sample-day.html${intlQuery}`);
      await page.waitForFunction(() => window.sampleDayBench, null, { timeout: 30_000 });
      const { profile } = await cdp.send('Profiler.stop');
      // The first load only gets the browser going.
      if (run > 0) total += attribute(profile, byBuilder, byPart, byFunction);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  const table = (title, map, limit = Infinity) => {
    out(`| ${title} | ms per call (mean) | share |`);
    out('|---|---|---|');
    [...map]
      .sort((a, b) => b[1] - a[1])
      .slice(0, limit)
      .forEach(([name, ms]) =>
        out(`| ${name} | ${(ms / runs).toFixed(2)} | ${((100 * ms) / total).toFixed(0)} % |`),
      );
    out();
  };
  out(
    `## First loadSampleDay(), CPU profile of ${runs} fresh pages (${intlQuery ? 'time formatting inside' : 'time formatting set up before'})`,
  );
  out();
  out(`Sampled inside loadSampleDay(): ${(total / runs).toFixed(2)} ms per call (mean).`);
  out();
  table('builder (inclusive)', byBuilder);
  table('code (self)', byPart);
  table('function (self), top 25', byFunction, 25);
} catch (error) {
  process.stderr.write(`profile: ${error instanceof Error ? error.message : String(error)}\n`);
  process.exitCode = 1;
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

// Benchmark (not a test) of one chat turn answered by the local rules, in
// Chromium, printed as a Markdown table:
//
//   - the frame, counted from the send button's click, that first draws both
//     new entries (the operator's and the answer); the target is the first;
//   - the time from the click to that frame having been drawn ("painted":
//     the end of a task queued from that frame's animation-frame callback)
//     and to both entries being in the document.
//
// Each round starts a new chat and sends two turns: the first also swaps the
// empty look for the thread look; the second is appended to the thread.
// Medians over BENCH_RUNS rounds (default 30) in one page. The shipped
// configuration is built into a temporary folder and served on loopback;
// with no backend address and no provider key the local rules answer.
//
//   node bench/chat-turn.bench.mjs
import { mkdtempSync, rmSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { filesUnder, launchChromium, median, quantile, serve } from './harness.mjs';

const webDir = fileURLToPath(new URL('..', import.meta.url));
const runs = Number(process.env.BENCH_RUNS ?? 30);
const scratch = mkdtempSync(join(tmpdir(), 'tavimek-chat-turn-bench-'));
const out = (line = '') => process.stdout.write(`${line}\n`);
const ms = (value) => `${value.toFixed(2)} ms`;
const spread = (values) =>
  `${ms(median(values))} (min ${ms(Math.min(...values))}, p90 ${ms(quantile(values, 0.9))})`;

// Runs in the page: fills the visible composer, lets the frame take the
// draft, clicks send and resolves with the milliseconds until both entries
// are in the document and until they are painted, and the number of the
// frame (counted from the click) that first drew them. The click is made
// right after a frame was drawn, so the first frame after it is about one
// frame interval away even when the work itself costs nothing.
async function timeTurn(text) {
  const composer = document.querySelector(
    'textarea[aria-label="Cuéntale a Tavimek lo que quieres lograr"], input[aria-label="Pregúntale a Tavimek"]',
  );
  composer.value = text;
  composer.dispatchEvent(new Event('input', { bubbles: true }));
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  await nextFrame();
  await new Promise((resolve) => setTimeout(resolve, 0));
  const count = () => document.querySelectorAll('.chat-turn').length;
  const target = count() + 2;
  const send = document.querySelector('button[aria-label="Enviar a Tavimek"]');
  let inDocument;
  const observer = new MutationObserver(() => {
    if (inDocument === undefined && count() >= target) inDocument = performance.now() - start;
  });
  observer.observe(document.body, { childList: true, subtree: true });
  const start = performance.now();
  send.click();
  // A frame callback that already sees both entries belongs to the frame
  // that draws them.
  let frame = 0;
  do {
    await nextFrame();
    frame += 1;
  } while (count() < target);
  observer.disconnect();
  await new Promise((resolve) => setTimeout(resolve, 0));
  return { painted: performance.now() - start, inDocument, frame };
}

try {
  const outDir = join(scratch, 'dist');
  await build({
    root: webDir,
    configFile: join(webDir, 'vite.config.ts'),
    logLevel: 'silent',
    build: { outDir, emptyOutDir: true },
  });
  const { server, port } = await serve(filesUnder(outDir));
  const browser = await launchChromium();
  const first = [];
  const next = [];
  const firstDom = [];
  const nextDom = [];
  const firstFrames = [];
  const nextFrames = [];
  const loadBefore = loadavg()[0];
  try {
    const page = await browser.newPage({ viewport: { width: 1440, height: 940 } });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`http://127.0.0.1:${port}/#chat-principal`);
    await page.getByRole('button', { name: 'Enviar a Tavimek' }).waitFor();
    for (let round = -1; round < runs; round += 1) {
      const a = await page.evaluate(timeTurn, 'Plan de mañana con riesgo');
      const b = await page.evaluate(timeTurn, 'Prepara el informe');
      await page.getByRole('button', { name: 'Nuevo chat' }).click();
      await page.getByRole('button', { name: '+ Nuevo chat' }).waitFor();
      if (round < 0) continue; // warms the page up; not counted
      first.push(a.painted);
      next.push(b.painted);
      firstDom.push(a.inDocument);
      nextDom.push(b.inDocument);
      firstFrames.push(a.frame);
      nextFrames.push(b.frame);
    }
    if (errors.length) throw new Error(`the page failed: ${errors.join('; ')}`);
  } finally {
    await browser.close();
    server.close();
  }
  const loadAfter = loadavg()[0];
  const verdict = (frames) => (median(frames) <= 1 ? 'PASS' : 'MISS');
  const inFirst = (frames) =>
    `${Math.round((100 * frames.filter((f) => f === 1).length) / frames.length)} %`;

  out(`## Chat turn answered by the local rules (${runs} rounds in Chromium)`);
  out();
  out('| measure | first turn (empty look → thread) | turn in a thread | target | result |');
  out('|---|---|---|---|---|');
  out(
    `| frame that draws both entries, counted from the click (median) | ${median(firstFrames)} | ${median(nextFrames)} | the first | ${verdict(firstFrames)} / ${verdict(nextFrames)} |`,
  );
  out(
    `| turns drawn in the first frame after the click | ${inFirst(firstFrames)} | ${inFirst(nextFrames)} | | |`,
  );
  out(`| click → both entries painted | ${spread(first)} | ${spread(next)} | | |`);
  out(`| click → both entries in the document | ${spread(firstDom)} | ${spread(nextDom)} | | |`);
  out();
  out(
    `Load average (1 min) ${loadBefore.toFixed(2)} before and ${loadAfter.toFixed(2)} after, on ${cpus().length} cores.`,
  );
} catch (error) {
  process.stderr.write(`bench: ${error instanceof Error ? error.message : String(error)}\n`);
  process.exitCode = 1;
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

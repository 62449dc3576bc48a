// Sums JUnit reports into one line: "N passed, M failed".
// Usage: node scripts/test-summary.mjs <results-dir> [extra-failures]
// Skipped cases count as neither, but are shown so that a suite that quietly
// stopped running is seen. Each failed case is named again here, with the
// first line of its message, because a CI log is often kept only from its
// tail and a suite's own report of a failure scrolls far above it.
// Exits 1 when anything failed.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [dir, extra = '0'] = process.argv.slice(2);
let passed = 0;
let failed = Number(extra);
let skipped = 0;
const failures = [];
for (const file of readdirSync(dir)
  .filter((f) => f.endsWith('.xml'))
  .sort()) {
  const xml = readFileSync(join(dir, file), 'utf8');
  // A case is either self-closing or has a body that may hold <failure>,
  // <error> or <skipped>.
  const cases = xml.match(/<testcase\b[^>]*?(?:\/>|>[\s\S]*?<\/testcase>)/g) ?? [];
  let p = 0;
  let f = 0;
  let s = 0;
  for (const c of cases) {
    if (/<(failure|error)\b/.test(c)) {
      f += 1;
      failures.push(`${file}: ${describeFailure(c)}`);
    } else if (/<skipped\b/.test(c) || /\bstatus="(notrun|disabled)"/.test(c)) s += 1;
    else p += 1;
  }
  const note = s > 0 ? ` (${s} skipped)` : '';
  console.log(`  ${file}: ${p} passed, ${f} failed${note}`);
  passed += p;
  failed += f;
  skipped += s;
}
for (const line of failures) console.log(`  FAILED ${line}`);
console.log(`${passed} passed, ${failed} failed${skipped > 0 ? ` (${skipped} skipped)` : ''}`);
process.exit(failed > 0 ? 1 : 0);

function attribute(tag, name) {
  const m = tag.match(new RegExp(`\\b${name}="([^"]*)"`));
  return m ? unescapeXml(m[1]) : '';
}

function describeFailure(testcase) {
  const open = testcase.match(/^<testcase\b[^>]*>/)?.[0] ?? testcase;
  const suite = attribute(open, 'classname');
  const name = attribute(open, 'name');
  const failure = testcase.match(
    /<(?:failure|error)\b[^>]*?(?:\/>|>([\s\S]*?)<\/(?:failure|error)>)/,
  );
  // The body usually holds the error itself; some reporters put only the
  // test's place in the message attribute, so the body comes first.
  const body = unescapeXml((failure?.[1] ?? '').replace(/<!\[CDATA\[|\]\]>/g, ''));
  const lines = (text) =>
    text
      .split('\n')
      .map((l) => l.trim())
      .filter((l) => l.length > 0);
  // Playwright opens the body with the test's place and title again; the
  // error is the first line that names one.
  const bodyLines = lines(body);
  const first =
    bodyLines.find((l) => /\b\w*Error\b/.test(l)) ??
    bodyLines[0] ??
    lines(attribute(failure?.[0] ?? '', 'message'))[0];
  const where = suite && suite !== name ? `${suite} › ${name}` : name;
  return first ? `${where} — ${first.slice(0, 200)}` : where;
}

function unescapeXml(text) {
  return text
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&#x([0-9a-f]+);/gi, (_, hex) => String.fromCodePoint(parseInt(hex, 16)))
    .replace(/&#(\d+);/g, (_, dec) => String.fromCodePoint(Number(dec)))
    .replace(/&amp;/g, '&');
}

// Sums JUnit reports into one line: "N passed, M failed".
// Usage: node scripts/test-summary.mjs <results-dir> [extra-failures]
// Skipped cases count as neither, but are shown so that a suite that quietly
// stopped running is seen. Exits 1 when anything failed.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [dir, extra = '0'] = process.argv.slice(2);
let passed = 0;
let failed = Number(extra);
let skipped = 0;
for (const file of readdirSync(dir).filter((f) => f.endsWith('.xml')).sort()) {
  const xml = readFileSync(join(dir, file), 'utf8');
  // A case is either self-closing or has a body that may hold <failure>,
  // <error> or <skipped>.
  const cases = xml.match(/<testcase\b[^>]*?(?:\/>|>[\s\S]*?<\/testcase>)/g) ?? [];
  let p = 0;
  let f = 0;
  let s = 0;
  for (const c of cases) {
    if (/<(failure|error)\b/.test(c)) f += 1;
    else if (/<skipped\b/.test(c) || /\bstatus="(notrun|disabled)"/.test(c)) s += 1;
    else p += 1;
  }
  const note = s > 0 ? ` (${s} skipped)` : '';
  console.log(`  ${file}: ${p} passed, ${f} failed${note}`);
  passed += p;
  failed += f;
  skipped += s;
}
console.log(`${passed} passed, ${failed} failed${skipped > 0 ? ` (${skipped} skipped)` : ''}`);
process.exit(failed > 0 ? 1 : 0);

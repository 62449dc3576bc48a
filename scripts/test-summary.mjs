// Sums JUnit reports into one line: "N passed, M failed".
// Usage: node scripts/test-summary.mjs <results-dir> [extra-failures]
// Skipped cases count as neither. Exits 1 when anything failed.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [dir, extra = '0'] = process.argv.slice(2);
let passed = 0;
let failed = Number(extra);
for (const file of readdirSync(dir).filter((f) => f.endsWith('.xml')).sort()) {
  const xml = readFileSync(join(dir, file), 'utf8');
  // A case is either self-closing or has a body that may hold <failure>,
  // <error> or <skipped>.
  const cases = xml.match(/<testcase\b[^>]*?(?:\/>|>[\s\S]*?<\/testcase>)/g) ?? [];
  let p = 0;
  let f = 0;
  for (const c of cases) {
    if (/<(failure|error)\b/.test(c)) f += 1;
    else if (/<skipped\b/.test(c) || /\bstatus="(notrun|disabled)"/.test(c)) continue;
    else p += 1;
  }
  console.log(`  ${file}: ${p} passed, ${f} failed`);
  passed += p;
  failed += f;
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);

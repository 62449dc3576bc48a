// Compares two look censuses (tooling/style-census.ts): prints every element
// whose computed look or box differs, then a count of each distinct change.
//   node tooling/style-census-diff.mjs <before folder> <after folder>
import { readdirSync, readFileSync } from 'node:fs';

const [before, after] = process.argv.slice(2);
const print = (line) => process.stdout.write(`${line}\n`);
const properties = (style) =>
  Object.fromEntries(
    style
      .split('\n')
      .map((line) => [line.slice(0, line.indexOf(':')), line.slice(line.indexOf(':') + 1)]),
  );

let total = 0;
const changes = new Map();
function compare(label, a, b) {
  for (const key of new Set([...Object.keys(a.elements), ...Object.keys(b.elements)])) {
    const x = a.elements[key];
    const y = b.elements[key];
    if (!x || !y) {
      total += 1;
      print(`${label} ${key} ${x ? 'gone' : 'new'}`);
      continue;
    }
    if (x[1] !== y[1]) {
      total += 1;
      print(`${label} ${key} box ${x[1]} -> ${y[1]}`);
    }
    const [px, py] = [properties(a.styles[x[0]]), properties(b.styles[y[0]])];
    for (const property of Object.keys(px)) {
      if (px[property] === py[property]) continue;
      total += 1;
      print(`${label} ${key} ${property}: ${px[property]} -> ${py[property]}`);
      const change = `${property}: ${px[property]} -> ${py[property]}`;
      changes.set(change, (changes.get(change) ?? 0) + 1);
    }
  }
}

for (const file of readdirSync(before).sort()) {
  const a = JSON.parse(readFileSync(`${before}/${file}`, 'utf8'));
  const b = JSON.parse(readFileSync(`${after}/${file}`, 'utf8'));
  compare(file, a, b);
  for (const state of new Set([...Object.keys(a.forced), ...Object.keys(b.forced)])) {
    if (a.forced[state] && b.forced[state])
      compare(`${file} [${state}]`, a.forced[state], b.forced[state]);
    else {
      total += 1;
      print(`${file} [${state}] ${a.forced[state] ? 'gone' : 'new'}`);
    }
  }
}
print(`${total} differences`);
for (const [change, count] of [...changes].sort((x, y) => y[1] - x[1]))
  print(`${count} × ${change}`);

// @vitest-environment node
// The build's check of the shipped sample day: the real file passes; copies
// with one thing broken fail with the record's name and place and the rule.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { build } from 'vite';
import { sampleDayCheck, sampleDayFileProblems } from './sample-day-check';

const shipped = resolve('src/sample-day/sample-day.json');

const roots: string[] = [];
afterEach(() => {
  for (const root of roots.splice(0)) rmSync(root, { recursive: true, force: true });
});

function scratch(): string {
  const root = mkdtempSync(join(tmpdir(), 'sample-day-check-'));
  roots.push(root);
  return root;
}

type Day = { records: Record<string, Record<string, Record<string, unknown>>> };

/** A copy of the shipped day with `edit` applied, written to a scratch file. */
function brokenCopy(edit: (day: Day) => void): string {
  const day = JSON.parse(readFileSync(shipped, 'utf8')) as Day;
  edit(day);
  const path = join(scratch(), 'sample-day.json');
  writeFileSync(path, JSON.stringify(day));
  return path;
}

const people = (day: Day) => day.records.people!;

describe('sampleDayFileProblems', () => {
  it('finds nothing in the shipped file', () => {
    expect(sampleDayFileProblems(shipped)).toEqual([]);
  });

  it.each([
    [
      'a score above its range',
      (day: Day) => (people(day).evaluationSnapshot!.score = 182),
      /EvaluationSnapshot \(all rules\) \(records\.people\.evaluationSnapshot\) is invalid: at score: expected a value ≤ 100/,
    ],
    [
      'a status its contract does not know',
      (day: Day) => (day.records.work!.goal!.status = 'terminada'),
      /Goal \(records\.work\.goal\) is invalid: at status: /,
    ],
    [
      'a record that is missing',
      (day: Day) => delete (day.records as Record<string, unknown>).grant,
      /AgentAccessGrant \(records\.grant\) is invalid/,
    ],
  ])('names the record and the rule for %s, and only that record', (_, edit, expected) => {
    const problems = sampleDayFileProblems(brokenCopy(edit));
    expect(problems).toHaveLength(1);
    expect(problems[0]).toMatch(expected);
  });

  it.each([
    ['text that is not JSON', '{"records": {', /is not JSON/],
    ['a day without records', '{"derived": {}}', /the sample day has no records/],
  ])('reports %s', (_, text, expected) => {
    const path = join(scratch(), 'sample-day.json');
    writeFileSync(path, text);
    expect(sampleDayFileProblems(path)).toEqual([expect.stringMatching(expected)]);
  });
});

describe('the build', () => {
  // A real Vite build of a one-line page with the plugin in place.
  async function buildWith(dayFile: string): Promise<void> {
    const root = scratch();
    writeFileSync(
      join(root, 'index.html'),
      '<!doctype html><script type="module" src="./main.js"></script>',
    );
    writeFileSync(join(root, 'main.js'), 'document.title = "día";');
    await build({
      root,
      configFile: false,
      logLevel: 'silent',
      plugins: [sampleDayCheck(dayFile)],
      build: { outDir: join(root, 'dist'), write: false },
    });
  }

  it('fails on a broken record, naming it and the rule', async () => {
    const broken = brokenCopy((day) => (people(day).evaluationSnapshot!.score = 182));
    await expect(buildWith(broken)).rejects.toThrow(
      /EvaluationSnapshot \(all rules\) \(records\.people\.evaluationSnapshot\) is invalid: at score: expected a value ≤ 100/,
    );
  });

  it('goes through with the shipped file', async () => {
    await expect(buildWith(shipped)).resolves.toBeUndefined();
  });
});

// @vitest-environment node
// The line `make test` ends with: a failure must never be counted as a pass,
// and each failed case must be named there, since CI may keep only the tail.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';

const SCRIPT = new URL('../../scripts/test-summary.mjs', import.meta.url).pathname;
let dir = '';
afterEach(() => rmSync(dir, { recursive: true, force: true }));

function summarize(reports: Record<string, string>, extra = '0') {
  dir = mkdtempSync(join(tmpdir(), 'summary-'));
  for (const [name, xml] of Object.entries(reports)) writeFileSync(join(dir, name), xml);
  try {
    return { code: 0, out: execFileSync('node', [SCRIPT, dir, extra], { encoding: 'utf8' }) };
  } catch (error) {
    const failed = error as { status: number; stdout: string };
    return { code: failed.status, out: failed.stdout };
  }
}

// The shapes the suites' reporters write: Playwright and Vitest put the error
// in the body, CTest only a word in the attribute, GoogleTest both.
const PLAYWRIGHT = `<testsuites><testsuite name="chat.e2e.ts">
<testcase name="sends &quot;hola&quot;" classname="chat.e2e.ts" time="1.2">
<failure message="chat.e2e.ts:10:3 sends &quot;hola&quot;" type="FAILURE"><![CDATA[chat.e2e.ts:10:3 › sends "hola" ───────

  Error: expect(locator).toBeVisible() failed

Locator: getByRole('log')]]></failure>
</testcase>
<testcase name="passes" classname="chat.e2e.ts" time="0.3"></testcase>
<testcase name="skipped" classname="chat.e2e.ts" time="0"><skipped/></testcase>
</testsuite></testsuites>`;
const CTEST = `<testsuite><testcase name="UpdaterTest.Install" classname="UpdaterTest.Install" time="2" status="fail">
<failure message="Failed"/><system-out>boom</system-out></testcase>
<testcase name="ok" classname="ok" time="1" status="run"/>
<testcase name="off" classname="off" time="0" status="notrun"/></testsuite>`;

describe('test summary', () => {
  it('counts every reporter shape and names each failure with its first line', () => {
    const { code, out } = summarize({ 'web-e2e.xml': PLAYWRIGHT, 'host.xml': CTEST });
    expect(code).toBe(1);
    expect(out).toContain('host.xml: 1 passed, 1 failed (1 skipped)');
    expect(out).toContain('web-e2e.xml: 1 passed, 1 failed (1 skipped)');
    expect(out).toContain('FAILED host.xml: UpdaterTest.Install — Failed');
    expect(out).toContain(
      'FAILED web-e2e.xml: chat.e2e.ts › sends "hola" — Error: expect(locator).toBeVisible() failed',
    );
    expect(out.trimEnd().split('\n').at(-1)).toBe('2 passed, 2 failed (2 skipped)');
  });

  it('passes only when nothing failed, counting suites that left no report', () => {
    const clean = '<testsuite><testcase name="a" classname="a" time="1"/></testsuite>';
    expect(summarize({ 'a.xml': clean })).toMatchObject({
      code: 0,
      out: expect.stringContaining('1 passed, 0 failed'),
    });
    expect(summarize({ 'a.xml': clean }, '1')).toMatchObject({
      code: 1,
      out: expect.stringContaining('1 passed, 1 failed'),
    });
  });
});

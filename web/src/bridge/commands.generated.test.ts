// @vitest-environment node
// The page's command types and checks are generated from the contract and
// committed; this fails when contract/commands.json (or the generator)
// changed and `node scripts/bridge-commands.mjs ts src/bridge/commands.generated.ts`
// was not run again, and checks what the generated checks let through.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as v from 'valibot';
import { describe, expect, it } from 'vitest';
import { DownloadEvent, UpdaterCheckAnswer } from './commands.generated';

const ROOT = join(import.meta.dirname, '../../..');

describe('the generated command types', () => {
  it('are what the contract makes of them today', () => {
    const generated = execFileSync(
      process.execPath,
      [join(ROOT, 'scripts/bridge-commands.mjs'), 'ts'],
      {
        encoding: 'utf8',
      },
    );
    const committed = readFileSync(join(import.meta.dirname, 'commands.generated.ts'), 'utf8');
    expect(committed).toBe(generated);
  });

  const update = { rid: 1, currentVersion: '0.1.7', version: '0.2.0' };
  it.each<[string, unknown, boolean]>([
    ['no update', null, true],
    ['an update with everything', { ...update, date: 'd', body: 'b', rawJson: {} }, true],
    ['an update without the optional members', update, true],
    ['a fractional resource id', { ...update, rid: 1.5 }, false],
    ['a negative resource id', { ...update, rid: -1 }, false],
    ['a version that is not text', { ...update, version: 2 }, false],
    ['a manifest that is not an object', { ...update, rawJson: 'v0.2.0' }, false],
  ])('the check answer takes %s: %s', (_case, answer, ok) => {
    expect(v.is(UpdaterCheckAnswer, answer)).toBe(ok);
  });

  it.each<[unknown, boolean]>([
    [{ event: 'Started', data: { contentLength: null } }, true],
    [{ event: 'Started', data: { contentLength: 10 } }, true],
    [{ event: 'Progress', data: { chunkLength: 4 } }, true],
    [{ event: 'Finished' }, true],
    [{ event: 'Progress', data: { chunkLength: -4 } }, false],
    [{ event: 'Progress', data: {} }, false],
    [{ event: 'Paused' }, false],
    ['Finished', false],
  ])('a download message %j is an event: %s', (message, ok) => {
    expect(v.is(DownloadEvent, message)).toBe(ok);
  });
});

// A stand-in for the system's opener. The host hands an address the window
// does not follow to `xdg-open <address>`, found on PATH; a journey puts
// this directory first on the app's PATH, and the fake writes each address
// it is given as one line of its log, so the journey reads exactly what the
// system would have been asked to open.

import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export interface FakeOpener {
  /** Environment for AppWindow.open: PATH with the fake first. */
  env: Record<string, string>;
  /** The addresses the opener was given so far, in order. */
  opened(): string[];
  remove(): void;
}

export function installFakeOpener(): FakeOpener {
  const dir = mkdtempSync(join(tmpdir(), 'tavimek-fake-opener-'));
  const log = join(dir, 'opened.log');
  writeFileSync(log, '');
  const script = join(dir, 'xdg-open');
  // Every argument on its own line: one address per call is what the host sends.
  writeFileSync(script, `#!/bin/sh\nfor arg in "$@"; do printf '%s\\n' "$arg" >> '${log}'; done\n`);
  chmodSync(script, 0o755);
  return {
    env: { PATH: `${dir}:${process.env.PATH ?? ''}` },
    opened: () => readFileSync(log, 'utf8').split('\n').filter(Boolean),
    remove: () => rmSync(dir, { recursive: true, force: true }),
  };
}

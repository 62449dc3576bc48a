// @vitest-environment node
import { ESLint } from 'eslint';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const webDir = fileURLToPath(new URL('..', import.meta.url));
const eslint = new ESLint({ cwd: webDir });

async function problems(file: string, code: string): Promise<string[]> {
  const [result] = await eslint.lintText(code, { filePath: `${webDir}${file}` });
  return (result?.messages ?? [])
    .filter((message) => message.ruleId === 'tavimek/feature-boundaries')
    .map((message) => message.message);
}

// The first lint loads the whole ESLint configuration (typescript-eslint
// included), which takes seconds on a busy machine.
describe('feature boundaries', { timeout: 30_000 }, () => {
  it.each([
    [
      'a screen importing another screen',
      'src/screens/lienzo/x.ts',
      "import '../scenarios/scenarios-data';",
      'screens/scenarios',
    ],
    [
      'a screen re-exporting another',
      'src/screens/log/x.ts',
      "export * from '../rezera/rezera-data';",
      'screens/rezera',
    ],
    [
      'a screen loading another later',
      'src/screens/chat/x.ts',
      "void import('../welcome/WelcomeScreen');",
      'screens/welcome',
    ],
    [
      'an overlay importing a screen',
      'src/overlays/x.ts',
      "import '../screens/lienzo/lienzo-search';",
      'screens/lienzo',
    ],
    [
      'a screen importing an overlay',
      'src/screens/workspace/x.ts',
      "import '../../overlays/AlertsPanel';",
      'overlays',
    ],
  ])('refuses %s', async (_, file, code, target) => {
    const found = await problems(file, code);
    expect(found).toHaveLength(1);
    expect(found[0]).toContain(target);
  });

  it.each([
    ['a screen importing its own files', 'src/screens/log/x.ts', "import './LogParts';"],
    [
      'a screen importing the layers below',
      'src/screens/log/x.ts',
      "import '../../components/StatePill';\nimport '../../sample-day';",
    ],
    [
      'the frame importing every feature',
      'src/app/x.ts',
      "import '../screens/chat/ChatScreen';\nimport '../overlays/AlertsPanel';",
    ],
    ['a package import', 'src/screens/log/x.ts', "import 'preact';"],
  ])('allows %s', async (_, file, code) => {
    expect(await problems(file, code)).toEqual([]);
  });
});

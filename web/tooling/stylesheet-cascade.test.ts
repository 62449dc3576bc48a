// @vitest-environment node
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { laterOverrides, sharedSelectors, type Stylesheet } from './stylesheet-cascade';

const srcDir = fileURLToPath(new URL('../src', import.meta.url));

// The page's stylesheets in the order the bundle holds them: first those
// src/main.tsx imports, in its order, then any other stylesheet under src.
function pageStylesheets(): Stylesheet[] {
  const main = readFileSync(join(srcDir, 'main.tsx'), 'utf8');
  const imported = [...main.matchAll(/^import '\.\/(.+\.css)';$/gm)].map((match) => match[1]!);
  const all = (readdirSync(srcDir, { recursive: true }) as string[])
    .filter((file) => file.endsWith('.css'))
    .map((file) => relative(srcDir, join(srcDir, file)));
  const ordered = [...imported, ...all.filter((file) => !imported.includes(file)).sort()];
  return ordered.map((file) => ({ file, css: readFileSync(join(srcDir, file), 'utf8') }));
}

const sheets = (...pairs: [string, string][]) => pairs.map(([file, css]) => ({ file, css }));

describe('the cascade between stylesheets', () => {
  it('finds a later stylesheet re-declaring what an earlier one set', () => {
    const found = laterOverrides(
      sheets(
        [
          'a.css',
          '.eyebrow { color: var(--accent); } @media (max-width: 680px) { .x { gap: 1px } }',
        ],
        [
          'b.css',
          [
            '.card, .eyebrow { color: var(--muted); }',
            // Another property, another media context, another selector: no override.
            '.eyebrow { font-size: 10px; }',
            '@media (max-width: 1260px) { .x { gap: 2px } }',
            '.eyebrow-2 { color: red; }',
          ].join('\n'),
        ],
        ['c.css', '@media (max-width: 680px) { .x { gap: 3px } }'],
      ),
    );
    expect(found).toEqual([
      '.eyebrow { color }: a.css, then b.css',
      '@media (max-width: 680px) .x { gap }: a.css, then c.css',
    ]);
  });

  it('lets one stylesheet refine its own rules, and token rules set values anywhere', () => {
    const css = sheets(
      ['a.css', '.tile { gap: 1px } .tile { gap: 2px } .dark { --pill-text: white; }'],
      ['b.css', '.dark { --pill-text: black; } @keyframes pulse { from { opacity: 0 } }'],
      ['c.css', '@keyframes glow { from { opacity: 0 } }'],
    );
    expect(laterOverrides(css)).toEqual([]);
    expect(sharedSelectors(css)).toEqual(new Map());
  });

  it('lists each selector declared in two stylesheets with its files in order', () => {
    const css = sheets(
      ['a.css', '.tile, .card { gap: 1px }'],
      ['b.css', '@media (max-width: 680px) { .tile { gap: 0 } }'],
      ['c.css', '.card   .title { color: red }'],
      ['d.css', '.card .title { margin: 0 }'],
    );
    expect(sharedSelectors(css)).toEqual(
      new Map([
        ['.tile', ['a.css', 'b.css']],
        ['.card .title', ['c.css', 'd.css']],
      ]),
    );
  });

  it('no later stylesheet of the page overrides an earlier one', () => {
    expect(laterOverrides(pageStylesheets())).toEqual([]);
  });

  // Each selector lives in one stylesheet: a feature's narrow rules sit in
  // its own file, beside the rules they narrow.
  it('no selector of the page is declared in two stylesheets', () => {
    expect(sharedSelectors(pageStylesheets())).toEqual(new Map());
  });
});

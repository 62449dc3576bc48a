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

// Selectors still declared in two stylesheets, mostly a feature's narrow
// rules kept apart from it in styles/breakpoints.css. The list only shrinks:
// a selector that moves into one file must leave it.
const STILL_SHARED = [
  '.app-frame',
  'body',
  '.rail-title',
  '.overline',
  '.module-context',
  '.source-health-metric-name',
  '.tenant-caption',
  '.tenant-state',
  '.shell-window',
  '.topbar',
  '.tenant-control',
  '.topbar-actions',
  '.main-grid',
  '.sidebar',
  '.nav-list',
  '.nav-item',
  '.side-status',
  '.update-actions',
  '.canvas-wrap',
  '.page-surface',
  '.state-pill',
  '.source-chip',
  '.module-actions',
  '.source-health-strip',
  '.source-health-primary',
  '.source-health-label',
  '.source-health-detail',
  '.source-health-metrics',
  '.module-bar',
  '.log-mode-tabs',
  '.field-family-tabs',
  '.source-progress-row',
  '.source-collapsed-row',
  '.tile',
  '.hr-case-card',
  '.scenario-option-card',
];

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

  it('no selector of the page is declared in two stylesheets beyond those still listed', () => {
    const shared = [...sharedSelectors(pageStylesheets()).keys()];
    expect(shared.filter((selector) => !STILL_SHARED.includes(selector))).toEqual([]);
    expect(STILL_SHARED.filter((selector) => !shared.includes(selector))).toEqual([]);
  });
});

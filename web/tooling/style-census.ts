// Look census, run by hand before and after a stylesheet change:
//
//   npx vite build --outDir /tmp/dist-before   (and /tmp/dist-after)
//   CENSUS_OUT=/tmp/census-before TAVIMEK_DIST_DIR=/tmp/dist-before \
//     npx playwright test -c tooling/style-census.config.ts
//   node tooling/style-census-diff.mjs /tmp/census-before /tmp/census-after
//
// It opens every screen, tab and overlay in both themes at 1440, 1260 and
// 680 px and writes, per state, the computed look of every element (keyed by
// its DOM path) with its box, its ::before/::after/::placeholder/::marker, and
// for each selector that uses :hover, :focus, :focus-visible, :focus-within
// or :active the first element it names with that state forced. Two censuses
// of the same build differ at most in the resolved grid tracks of an element
// still being laid out.

import type { CDPSession, Page } from '@playwright/test';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from '../e2e/fixtures';

type Open = (page: Page) => Promise<void>;
const tab =
  (name: string): Open =>
  (page) =>
    page.getByRole('tab', { name }).click();
const button =
  (name: string): Open =>
  (page) =>
    page.getByRole('button', { name, exact: true }).click();

const STATES: readonly (readonly [name: string, hash: string, open?: Open])[] = [
  ['welcome', 'welcome'],
  ['chat', 'chat-principal'],
  ['chat-history', 'chat-principal', button('Historial')],
  [
    'chat-turn',
    'chat-principal',
    async (page) => {
      await button('Baja esto a plan de trabajo')(page);
      await button('Enviar a Tavimek')(page);
      await page.locator('.chat-turn-text').nth(1).waitFor();
    },
  ],
  ['settings', 'workspace', button('Ajustes')],
  ['workspace-general', 'workspace'],
  ['workspace-supervision', 'workspace', tab('Supervisión')],
  ['workspace-today', 'workspace', tab('Mi plan del día')],
  ['workspace-history', 'workspace', tab('Mi resultado histórico')],
  ['workspace-tomorrow', 'workspace', tab('Mis planes de mañana')],
  ['workspace-goals', 'workspace', tab('Mis metas')],
  ['workspace-goal-dialog', 'workspace', button('Crear meta + actividad')],
  ['field-core', 'field-core'],
  ['bitacora-checks', 'bitacora'],
  ['bitacora-xray', 'bitacora', tab('Radiografía RH')],
  ['bitacora-reports', 'bitacora', tab('Reportes IA')],
  ['escenarios', 'escenarios'],
  ['rezera', 'gestor'],
  ['evaluacion', 'evaluacion'],
  ['lienzo', 'lienzo'],
  ['alerts', 'lienzo', button('Alertas')],
];

const PROPERTIES = `color background-color background-image background-position background-size
background-repeat border-top-color border-right-color border-bottom-color border-left-color
border-top-width border-right-width border-bottom-width border-left-width border-top-style
border-right-style border-bottom-style border-left-style border-top-left-radius
border-top-right-radius border-bottom-left-radius border-bottom-right-radius box-shadow
font-family font-size font-weight font-style letter-spacing text-transform line-height text-align
text-decoration-line text-overflow white-space word-break overflow-wrap padding-top padding-right
padding-bottom padding-left margin-top margin-right margin-bottom margin-left row-gap column-gap
display grid-template-columns grid-template-rows grid-column-start grid-column-end grid-row-start
grid-row-end grid-auto-flow align-items align-content justify-content justify-items align-self
justify-self flex-direction flex-wrap flex-grow flex-shrink flex-basis order width height min-width
max-width min-height max-height opacity outline-color outline-style outline-width outline-offset
position top right bottom left z-index overflow-x overflow-y transform filter backdrop-filter
visibility cursor box-sizing transition-property transition-duration animation-name color-scheme
fill stroke stroke-width object-fit vertical-align list-style-type caret-color accent-color content
resize pointer-events text-shadow`.split(/\s+/);

const FORCEABLE = ['hover', 'focus-visible', 'focus-within', 'focus', 'active'];

/** Computed looks under `rootSelector`: distinct style strings, and per element [style, box]. */
function snapshot(page: Page, rootSelector = 'body') {
  return page.evaluate(
    ({ properties, rootSelector }) => {
      for (const animation of document.getAnimations()) {
        try {
          animation.finish();
        } catch {
          // An endless animation cannot finish; it is read where it stands.
        }
      }
      const styles: string[] = [];
      const index = new Map<string, number>();
      const intern = (style: string) => {
        let at = index.get(style);
        if (at === undefined) {
          at = styles.push(style) - 1;
          index.set(style, at);
        }
        return at;
      };
      const read = (style: CSSStyleDeclaration) =>
        properties.map((property) => `${property}:${style.getPropertyValue(property)}`).join('\n');
      const path = (element: Element) => {
        const steps: string[] = [];
        for (let at: Element | null = element; at && at !== document.documentElement;) {
          const parent: Element | null = at.parentElement;
          const position = parent ? Array.prototype.indexOf.call(parent.children, at) : 0;
          steps.unshift(`${at.tagName.toLowerCase()}${position}`);
          at = parent;
        }
        return steps.join('>');
      };
      const elements: Record<string, [number, string]> = {};
      const root = document.querySelector(rootSelector);
      for (const element of root ? [root, ...root.querySelectorAll('*')] : []) {
        const box = element.getBoundingClientRect();
        const key = path(element);
        const rect = [box.x, box.y, box.width, box.height].map((v) => Math.round(v * 2) / 2);
        elements[key] = [intern(read(getComputedStyle(element))), rect.join(',')];
        const field = element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement;
        const listItem = getComputedStyle(element).display === 'list-item';
        for (const pseudo of ['::before', '::after', '::placeholder', '::marker']) {
          if (pseudo === '::placeholder' && !field) continue;
          if (pseudo === '::marker' && !listItem) continue;
          const style = getComputedStyle(element, pseudo);
          const generated = pseudo === '::before' || pseudo === '::after';
          if (generated && ['none', 'normal'].includes(style.getPropertyValue('content'))) continue;
          elements[key + pseudo] = [intern(read(style)), ''];
        }
      }
      return { styles, elements };
    },
    { properties: PROPERTIES, rootSelector },
  );
}

/** "state|selector without the state" for every rule of the page that uses a forceable state. */
function stateSelectors(page: Page) {
  return page.evaluate((states) => {
    const pattern = new RegExp(`:(${states.join('|')})(?![-\\w])`, 'g');
    const found = new Set<string>();
    const walk = (rules: CSSRuleList) => {
      for (const rule of rules) {
        if (rule instanceof CSSStyleRule) {
          for (const selector of rule.selectorText.split(/,(?![^(]*\))/)) {
            for (const [, state] of selector.matchAll(pattern)) {
              found.add(`${state}|${selector.replace(pattern, '').trim()}`);
            }
          }
        } else if ('cssRules' in rule) walk((rule as CSSGroupingRule).cssRules);
      }
    };
    for (const sheet of document.styleSheets) walk(sheet.cssRules);
    return [...found].sort();
  }, FORCEABLE);
}

async function forcedStates(page: Page, cdp: CDPSession) {
  const forced: Record<string, Awaited<ReturnType<typeof snapshot>>> = {};
  for (const item of await stateSelectors(page)) {
    const [state, selector] = item.split('|') as [string, string];
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp
      .send('DOM.querySelector', { nodeId: root.nodeId, selector })
      .catch(() => ({ nodeId: 0 }));
    if (!nodeId) continue;
    await page.evaluate(
      (s) => document.querySelector(s)?.setAttribute('data-census', ''),
      selector,
    );
    await cdp.send('CSS.forcePseudoState', { nodeId, forcedPseudoClasses: [state] });
    forced[item] = await snapshot(page, '[data-census]');
    await cdp.send('CSS.forcePseudoState', { nodeId, forcedPseudoClasses: [] });
    await page.evaluate(() =>
      document.querySelector('[data-census]')?.removeAttribute('data-census'),
    );
  }
  return forced;
}

test('look census', async ({ page }) => {
  const out = process.env.CENSUS_OUT;
  if (!out) throw new Error('CENSUS_OUT names the folder the census is written to');
  mkdirSync(out, { recursive: true });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  for (const width of [1440, 1260, 680]) {
    await page.setViewportSize({ width, height: 940 });
    for (const theme of ['day', 'night'] as const) {
      for (const [name, hash, open] of STATES) {
        await page.goto(`/#${hash}`);
        await page.reload();
        if (theme === 'night') await button('Cambiar tema')(page);
        await open?.(page);
        await page.mouse.move(0, 0);
        const look = await snapshot(page);
        const forced = width === 1440 ? await forcedStates(page, cdp) : {};
        writeFileSync(
          join(out, `${name}-${width}-${theme}.json`),
          JSON.stringify({ ...look, forced }),
        );
      }
    }
  }
});

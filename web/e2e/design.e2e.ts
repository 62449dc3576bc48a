// The design tables read back from the real browser: for each main element
// (top bar, sidebar, canvas, cards, eyebrows, headings, pills, buttons, tabs,
// the module bar, the status strip, overlays and a few screen grids) the
// computed colour, weight, radius or size the user actually gets, in the day
// and night themes and at the three widths (full, 1260 px and 680 px).
//
// What the user sees is what later stylesheets leave of a rule, so only
// computed values count here: a caption that a card's paragraph rule turns
// grey fails this table whatever its class says. Elements are found by role,
// accessible name or text; a handful of unnamed parts (an icon tile, a
// status dot) by their place next to a named one.

import type { Locator, Page } from '@playwright/test';
import { canvas, expect, test } from './fixtures';

type Theme = 'day' | 'night';
type Width = 'full' | 'narrow' | 'phone';
const WIDTHS: Record<Width, number> = { full: 1440, narrow: 1260, phone: 680 };

/** One value for all, or per theme or per width; a missing key is not checked there. */
type Want = string | Partial<Record<Theme | Width, string>>;

interface Row {
  readonly what: string;
  readonly at: (page: Page) => Locator;
  /** Computed properties; `columns` is the number of grid columns. */
  readonly style: Readonly<Record<string, Want>>;
}

/** The rows checked on one view, and how to get there from anywhere. */
interface View {
  readonly name: string;
  readonly open: (page: Page) => Promise<void>;
  readonly rows: readonly Row[];
}

const MONO = 'SFMono-Regular, ui-monospace, Menlo, Monaco, Consolas, "Liberation Mono", monospace';
const dn = (day: string, night: string): Want => ({ day, night });

const banner = (page: Page) => page.getByRole('banner');
const nav = (page: Page) => page.getByRole('navigation', { name: 'Navegacion Tavimek' });
// Hidden at 680 px, where only its display is checked.
const statusBlock = (page: Page) =>
  page.getByRole('region', { name: 'Estado operativo', includeHidden: true });
const text = (page: Page, words: string) => canvas(page).getByText(words, { exact: true }).first();
/** The nearest section, article or list item around a heading: its card. */
const cardOf = (page: Page, heading: string) =>
  canvas(page)
    .locator('section, article, li')
    .filter({ has: page.getByRole('heading', { name: heading, exact: true }) })
    .last();

const go = (hash: string) => async (page: Page) => {
  await page.evaluate((h) => (location.hash = h), hash);
};
const workspaceTab = (tab: string) => async (page: Page) => {
  await go('workspace')(page);
  await canvas(page).getByRole('tab', { name: tab }).click();
};

// The eyebrow family, wherever it sits (mock-up card, context panel, panel,
// section card): 11 px monospace, weight 900, upper case, 0.08 em, accent blue.
const EYEBROW = {
  color: '#0a7de3',
  'font-weight': '900',
  'font-size': '11px',
  'font-family': MONO,
  'text-transform': 'uppercase',
  'letter-spacing': '0.88px',
};
const eyebrow = (words: string): Row => ({
  what: `eyebrow "${words}"`,
  at: (page) => text(page, words),
  style: EYEBROW,
});

// Pills by tone: text / fill / border, day and night; shape shared.
const PILL_SHAPE = {
  'min-height': '24px',
  'border-top-left-radius': '999px',
  'font-size': '11px',
  'font-weight': '900',
};
const pill = (
  panel: string,
  words: string,
  tone: [string, string, string],
  night: [string, string, string],
) => ({
  what: `pill "${words}"`,
  at: (page: Page) => cardOf(page, panel).getByText(words, { exact: true }).first(),
  style: {
    ...PILL_SHAPE,
    color: dn(tone[0], night[0]),
    'background-color': dn(tone[1], night[1]),
    'border-top-color': dn(tone[2], night[2]),
  },
});

const CARD_TEXT = dn('#162033', '#f4f8ff');

const VIEWS: readonly View[] = [
  {
    name: 'frame on Welcome',
    open: go('welcome'),
    rows: [
      {
        what: 'body',
        at: (page) => page.locator('body'),
        style: { 'min-width': { full: '1180px', narrow: '0px', phone: '0px' }, margin: '0px' },
      },
      {
        what: 'frame root',
        at: (page) => page.locator('#root > *'),
        style: {
          'padding-top': { full: '22px', narrow: '12px', phone: '12px' },
          'background-color': { night: '#0b1119' },
        },
      },
      {
        what: 'shell window',
        at: (page) => page.getByLabel('Tavimek shell visual canvas'),
        style: {
          'border-top-left-radius': '24px',
          'border-top-color': 'rgba(18, 29, 44, 0.26)',
          'background-color': dn('#f5f9fc', '#111823'),
        },
      },
      {
        what: 'top bar',
        at: banner,
        style: {
          'background-color': '#07080d',
          color: '#f8fbff',
          height: { full: '72px' },
          'padding-left': { full: '22px', narrow: '16px', phone: '16px' },
          columns: { full: '3', narrow: '1', phone: '1' },
        },
      },
      {
        what: 'brand name',
        at: (page) => banner(page).getByText('Tavimek', { exact: true }),
        style: { 'font-size': '18px' },
      },
      {
        what: 'brand subtitle',
        at: (page) => banner(page).getByText('Workspace Command Surface'),
        style: { 'font-size': '11px', color: '#8f9bad' },
      },
      {
        what: 'tenant control',
        at: (page) =>
          banner(page).locator('label', {
            has: page.getByRole('combobox', { name: 'Tenant piloto' }),
          }),
        style: {
          'min-height': '44px',
          'min-width': { full: '300px', narrow: '300px' },
          'border-top-left-radius': '16px',
          'border-top-color': 'rgba(16, 211, 236, 0.32)',
        },
      },
      {
        what: 'tenant select',
        at: (page) => page.getByRole('combobox', { name: 'Tenant piloto' }),
        style: { height: '32px', color: '#ffffff', 'font-weight': '950' },
      },
      {
        what: 'alerts round control',
        at: (page) => page.getByRole('button', { name: 'Alertas', exact: true }),
        style: {
          width: '40px',
          height: '40px',
          'border-top-left-radius': '14px',
          'background-color': '#171a22',
        },
      },
      {
        what: 'alerts badge',
        at: (page) => page.getByRole('button', { name: 'Alertas', exact: true }).getByText('5'),
        style: {
          height: '18px',
          'background-color': '#ec4c5f',
          color: '#ffffff',
          'font-size': '10px',
        },
      },
      {
        what: 'stop button',
        at: (page) => page.getByRole('button', { name: 'PARAR' }),
        style: { height: '40px', 'background-color': '#ec4c5f', 'border-top-left-radius': '999px' },
      },
      {
        what: 'theme toggle',
        at: (page) => page.getByRole('button', { name: 'Cambiar tema', exact: true }),
        style: { height: '40px', 'border-top-left-radius': '999px' },
      },
      {
        what: 'sidebar',
        at: nav,
        style: {
          'background-color': '#07080d',
          'padding-top': '24px',
          'padding-left': '16px',
          width: { full: '286px' },
        },
      },
      {
        what: 'rail title',
        at: (page) => nav(page).getByText('Tavimek Workspace'),
        style: { 'font-family': MONO, 'font-size': '11px', 'letter-spacing': '1.54px' },
      },
      {
        what: 'module list',
        at: (page) => nav(page).getByRole('list'),
        style: { columns: { full: '1', narrow: '2' }, display: { phone: 'flex' } },
      },
      {
        what: 'active nav item',
        at: (page) => nav(page).getByRole('button', { name: 'Welcome' }),
        style: {
          'min-height': { full: '62px', narrow: '62px', phone: '56px' },
          'min-width': { phone: '172px' },
          'border-top-left-radius': '14px',
          'border-top-color': '#10d3ec94',
        },
      },
      {
        what: 'nav icon tile',
        at: (page) =>
          nav(page).getByRole('button', { name: 'Welcome' }).locator(':scope > span').first(),
        style: {
          width: '34px',
          height: '34px',
          'border-top-left-radius': '11px',
          'background-color': '#171e29',
          color: '#10d3ec',
        },
      },
      {
        what: 'nav label',
        at: (page) => nav(page).getByRole('button', { name: 'Welcome' }).getByText('Welcome'),
        style: { 'font-size': '13px' },
      },
      {
        what: 'status block',
        at: statusBlock,
        style: {
          display: { phone: 'none' },
          'border-top-left-radius': { full: '16px', narrow: '16px' },
          'padding-top': { full: '14px', narrow: '14px' },
        },
      },
      {
        what: 'status row',
        at: (page) => statusBlock(page).getByText('Runtime operativo').locator('..'),
        style: { 'font-size': '12px', 'font-weight': '750', color: '#c6d2e1' },
      },
      {
        what: 'green status dot',
        at: (page) =>
          statusBlock(page).getByText('Runtime operativo').locator('xpath=preceding-sibling::span'),
        style: { width: { full: '9px', narrow: '9px' }, 'background-color': '#18b673' },
      },
      {
        what: 'content canvas',
        at: canvas,
        style: {
          'padding-top': { full: '22px', narrow: '16px', phone: '16px' },
          'background-color': { day: '#eaf2f8' },
        },
      },
      {
        what: 'top bar actions',
        at: (page) => page.getByRole('button', { name: 'PARAR' }).locator('..'),
        style: { 'column-gap': '9px' },
      },
      {
        what: 'mock-up page surface',
        at: (page) =>
          canvas(page)
            .getByRole('region', { name: 'Acceso owner' })
            .locator('xpath=ancestor::section[last()]'),
        style: { 'row-gap': '16px' },
      },
      eyebrow('Acceso owner'),
      {
        what: 'mock-up card',
        at: (page) => canvas(page).getByRole('region', { name: 'Acceso owner' }),
        style: {
          'border-top-left-radius': '8px',
          'padding-top': '18px',
          'background-color': dn('#ffffff', '#111925'),
          'border-top-color': dn('#d5e2ee', '#26364b'),
        },
      },
      {
        what: 'card title',
        at: (page) =>
          canvas(page).getByRole('heading', { name: 'Acceso seguro para activar Tavimek' }),
        style: { 'font-size': '16px', 'font-weight': '900', color: CARD_TEXT },
      },
      {
        what: 'Welcome headline',
        at: (page) => canvas(page).getByRole('heading', { name: /^Configura la empresa/ }),
        style: { 'font-size': { full: '54px', narrow: '50.4px', phone: '30px' } },
      },
      {
        what: 'module bar',
        at: (page) =>
          canvas(page).locator('header', { has: page.getByRole('heading', { level: 1 }) }),
        style: {
          'min-height': '76px',
          'border-top-left-radius': '14px',
          'border-left-width': '4px',
          'border-left-color': '#10d3ec',
          color: '#f4f8ff',
          columns: { full: '3', narrow: '1', phone: '1' },
        },
      },
      {
        what: 'module title',
        at: (page) => canvas(page).getByRole('heading', { level: 1 }),
        style: { 'font-size': '20px' },
      },
      {
        what: 'module context caption',
        at: (page) => text(page, 'Activacion tenant'),
        style: { 'font-size': '10px', color: '#33dfff', 'font-family': MONO },
      },
    ],
  },
  {
    name: 'Workspace "Plan general"',
    open: workspaceTab('Plan general'),
    rows: [
      {
        what: 'tab bar',
        // The row around the tab list, which holds the create button too.
        at: (page) =>
          canvas(page).getByRole('tablist', { name: 'Vistas Workspace' }).locator('xpath=..'),
        style: { 'border-top-left-radius': '20px' },
      },
      {
        what: 'active tab',
        at: (page) => canvas(page).getByRole('tab', { selected: true }),
        style: { 'min-width': '132px', 'min-height': '48px', 'border-top-color': '#10d3ec8c' },
      },
      {
        what: 'status strip',
        at: (page) => canvas(page).getByRole('complementary', { name: /source health$/ }),
        style: {
          'border-top-left-radius': '8px',
          'padding-top': '10px',
          'padding-left': '12px',
          columns: { full: '2', narrow: '1', phone: '1' },
        },
      },
      {
        what: 'status strip detail',
        at: (page) => text(page, 'Cards desktop pendientes.'),
        style: {
          display: { phone: 'none' },
          'font-size': { full: '12px', narrow: '12px' },
          color: dn('#6c7c91', '#9ba8bb'),
        },
      },
      eyebrow('DIRECCION OPERATIVA'),
      {
        what: 'primary button',
        at: (page) => canvas(page).getByRole('button', { name: 'Crear para mañana' }),
        style: {
          'background-color': '#10d3ec',
          color: '#06131f',
          'min-height': '36px',
          'border-top-left-radius': '12px',
          'padding-left': '13px',
          'font-weight': '850',
          'white-space': 'nowrap',
          cursor: 'pointer',
        },
      },
      {
        what: 'secondary button',
        at: (page) => canvas(page).getByRole('button', { name: 'Actualizar Ziv' }),
        style: {
          'background-color': dn('#f7fafc', '#151f2d'),
          'border-top-color': dn('#d5e2ee', '#243247'),
          color: CARD_TEXT,
          'min-height': '36px',
          'border-top-left-radius': '12px',
          'font-weight': '850',
        },
      },
      {
        what: 'metrics grid',
        at: (page) => text(page, 'No verificadas').locator('../..'),
        style: { columns: { full: '5' } },
      },
      {
        what: 'large card (panel)',
        at: (page) => cardOf(page, 'Actividades pendientes'),
        style: { 'border-top-left-radius': '18px' },
      },
    ],
  },
  {
    name: 'Workspace "Supervisión"',
    open: workspaceTab('Supervisión'),
    rows: [
      eyebrow('LECTURA POR PERSONA'),
      pill(
        'Alertas Ziv por persona',
        'Muestra',
        ['#07633a', '#18b6731f', '#18b67342'],
        ['#bff7dc', '#18b67324', '#18b67357'],
      ),
      pill(
        'Alertas Ziv por persona',
        'ERROR',
        ['#8a1f2e', '#ec4c5f1f', '#ec4c5f47'],
        ['#ffc0ca', '#ec4c5f24', '#ec4c5f5c'],
      ),
    ],
  },
  {
    name: 'Workspace "Mis planes de mañana"',
    open: workspaceTab('Mis planes de mañana'),
    rows: [
      eyebrow('PREPARACION'),
      pill(
        'Insights Dezuva para mañana',
        'SNAPSHOT',
        ['#07566a', '#10d3ec24', '#10d3ec47'],
        ['#dff7ff', '#10d3ec1f', '#10d3ec47'],
      ),
      pill(
        'Insights Dezuva para mañana',
        'PENDIENTE',
        ['#7c4b00', '#f2a51b21', '#f2a51b47'],
        ['#ffe2a3', '#f2a51b24', '#f2a51b5c'],
      ),
    ],
  },
  {
    name: 'Bitácora',
    open: go('bitacora'),
    rows: [
      eyebrow('RADIOGRAFÍA RH · PERSONA'),
      eyebrow('HUMAN GATE'),
      {
        what: 'section card',
        at: (page) => cardOf(page, 'Circuito de expediente'),
        style: {
          'border-top-left-radius': '14px',
          'background-color': dn('#ffffff', '#111925'),
          'border-top-color': dn('#d5e2ee', '#26364b'),
        },
      },
    ],
  },
  {
    name: 'Evaluación',
    open: go('evaluacion'),
    rows: [
      eyebrow('Calidad · snapshot'),
      {
        what: 'evaluation card',
        at: (page) => canvas(page).getByRole('article').first(),
        style: { 'border-top-left-radius': '18px' },
      },
      {
        what: 'evaluation score',
        at: (page) => canvas(page).getByRole('article').first().locator('strong'),
        style: { 'font-size': '38px', color: '#0a7de3' },
      },
      {
        what: 'evaluation cards grid',
        at: (page) => canvas(page).getByRole('article').first().locator('..'),
        style: { columns: { full: '3', narrow: '1', phone: '1' } },
      },
    ],
  },
  {
    // Typing fields contain their size and layout, so a keystroke's relayout
    // and repaint stay inside them; they keep the size their layout gives.
    name: 'Chat Principal',
    open: go('chat-principal'),
    rows: [
      {
        what: 'chat composer',
        at: (page) =>
          canvas(page).getByRole('textbox', { name: 'Cuéntale a Tavimek lo que quieres lograr' }),
        style: { contain: 'size layout', height: '86px' },
      },
    ],
  },
  {
    name: 'Lienzo',
    open: go('lienzo'),
    rows: [
      {
        what: 'Lienzo search',
        at: (page) =>
          canvas(page).getByRole('searchbox', { name: 'Buscar o cargar fuente en el lienzo' }),
        style: { contain: 'size layout', height: '20px' },
      },
    ],
  },
  {
    name: 'Field Core',
    open: go('field-core'),
    rows: [
      eyebrow('FAMILIES · PLANTILLAS'),
      eyebrow('FIELD CORE · EVENTOS'),
      {
        what: 'family tabs',
        at: (page) => canvas(page).getByRole('tablist', { name: 'Aplicaciones Field Core' }),
        style: { columns: { full: '4', narrow: '2', phone: '1' } },
      },
    ],
  },
  {
    name: 'alerts panel',
    open: async (page) => {
      await page.getByRole('button', { name: 'Alertas', exact: true }).click();
    },
    rows: [
      {
        what: 'alerts panel',
        at: (page) => page.getByRole('complementary', { name: 'Alertas Tavimek' }),
        style: {
          'border-top-left-radius': '18px',
          width: { full: '560px', narrow: '560px', phone: '656px' },
        },
      },
      {
        what: 'alerts overlay',
        // Found by the class the design names it by, as automation finds it.
        at: (page) => page.locator('.alert-overlay'),
        style: {
          position: 'fixed',
          'z-index': '20',
          'background-color': '#04070c6b',
          'backdrop-filter': 'blur(8px)',
          'justify-content': 'flex-end',
        },
      },
    ],
  },
  {
    name: 'settings sheet',
    open: async (page) => {
      await page.keyboard.press('Escape');
      await page.getByRole('button', { name: 'Ajustes', exact: true }).click();
    },
    rows: [
      {
        what: 'settings sheet',
        at: (page) => page.getByRole('complementary', { name: 'Ajustes Tavimek' }),
        style: {
          width: { full: '520px', narrow: '520px' },
          'background-color': dn('#ffffff', '#111925'),
        },
      },
      {
        what: 'settings block',
        at: (page) => page.getByRole('region', { name: 'API Key para LLM' }),
        style: { 'border-top-left-radius': '14px', 'background-color': dn('#f7fafc', '#151f2d') },
      },
    ],
  },
  {
    name: 'goal dialog',
    open: async (page) => {
      await page.getByRole('button', { name: 'Cerrar ajustes' }).click();
      await workspaceTab('Plan general')(page);
      await canvas(page).getByRole('button', { name: 'Crear meta + actividad' }).click();
    },
    rows: [
      {
        what: 'goal dialog',
        at: (page) => page.getByRole('dialog', { name: 'Nueva meta operativa' }),
        style: {
          'border-top-left-radius': '10px',
          'background-color': '#07111c',
          width: { full: '980px' },
        },
      },
      {
        what: 'goal overlay',
        at: (page) => page.getByRole('dialog', { name: 'Nueva meta operativa' }).locator('..'),
        style: { position: 'fixed', 'z-index': '30', 'background-color': '#04070c9e' },
      },
    ],
  },
];

/** Every mismatch on the current view, as "what · property: got …, want …". */
async function mismatches(page: Page, view: View, theme: Theme, width: Width) {
  const found: string[] = [];
  for (const row of view.rows) {
    const checks = Object.entries(row.style).flatMap(([property, want]) => {
      const value = typeof want === 'string' ? want : (want[theme] ?? want[width]);
      return value === undefined ? [] : [[property, value] as const];
    });
    if (checks.length === 0) continue;
    const got = await row
      .at(page)
      .evaluate(
        (element, list) => {
          // Expected colours are written as the design writes them (#rrggbb or
          // #rrggbbaa); the browser serialises them the way it serialises the
          // computed value, so both sides compare in one notation.
          const probe = document.createElement('i');
          document.body.append(probe);
          const result = list.map(([property, want]) => {
            const style = getComputedStyle(element);
            const actual =
              property === 'columns'
                ? String(style.gridTemplateColumns.split(' ').filter(Boolean).length)
                : style.getPropertyValue(property);
            let expected = want;
            if (want.startsWith('#')) {
              probe.style.color = want;
              expected = getComputedStyle(probe).color;
            }
            return [property, actual, expected] as const;
          });
          probe.remove();
          return result;
        },
        checks,
        { timeout: 5000 },
      )
      .catch(() => null);
    if (!got) {
      found.push(`${view.name} · ${row.what}: not found`);
      continue;
    }
    for (const [property, actual, expected] of got) {
      if (actual !== expected) {
        found.push(`${view.name} · ${row.what} · ${property}: got ${actual}, want ${expected}`);
      }
    }
  }
  return found;
}

for (const theme of ['day', 'night'] as const) {
  for (const width of Object.keys(WIDTHS) as Width[]) {
    test(`the design tables hold in the ${theme} theme at ${WIDTHS[width]} px`, async ({
      page,
    }) => {
      await page.setViewportSize({ width: WIDTHS[width], height: 900 });
      await page.goto('/#welcome');
      if (theme === 'night')
        await page.getByRole('button', { name: 'Cambiar tema', exact: true }).click();
      await expect(page.locator('#root > *')).toHaveAttribute('data-theme', theme);
      const found: string[] = [];
      for (const view of VIEWS) {
        await view.open(page);
        found.push(...(await mismatches(page, view, theme, width)));
      }
      expect(found).toEqual([]);
    });
  }
}

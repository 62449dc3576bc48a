import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import type { FieldFamily } from '../../contracts';
import { loadSampleDay, windowText } from '../../sample-day';
import { buildFieldFamilies } from '../../sample-day/field-families';
import { afterFirstPaint } from '../../testing/after-first-paint';
import { pressEveryButton } from '../../testing/press-every-button';
import type { FieldCoreModel } from './field-core-data';
import { FieldCoreScreen } from './FieldCoreScreen';

afterEach(cleanup);

async function fieldCore(model?: FieldCoreModel) {
  render(<FieldCoreScreen model={model} />);
  await afterFirstPaint();
  const root = screen.getByRole('region', { name: 'Field Core' });
  const choose = (label: string) =>
    fireEvent.click(within(root).getByRole('tab', { name: new RegExp(`^${label}`) }));
  const events = () =>
    [...root.querySelectorAll('.field-events > li')].map((li) => ({
      actor: li.querySelector('strong')?.textContent,
      line: li.querySelector('p')?.textContent,
      status: li.querySelector('.state-pill')?.textContent,
      tone: li.querySelector('.status-dot')?.classList[1],
    }));
  const activeTemplate = () =>
    [...root.querySelectorAll('.field-templates [aria-current="true"] h3')].map(
      (h) => h.textContent,
    );
  const text = (selector: string) => root.querySelector(selector)?.textContent;
  return { root, choose, events, activeTemplate, text };
}

it('starts on the attendance family, with the sample point and shift', async () => {
  const { root, events, activeTemplate, text } = await fieldCore();
  expect(within(root).getByRole('tab', { selected: true }).textContent).toBe(
    'Asistencia laboralSucursal y horario',
  );
  expect(text('.field-brief .overline')).toBe('FAMILIA ACTIVA · Asistencia laboral');
  expect(text('.field-brief p:not(.overline)')).toBe(
    'Mensaje al entrar al perímetro autorizado entre 07:20-09:10.',
  );
  expect(events()).toEqual([
    {
      actor: 'Lalo Operario',
      line: 'Check-in dentro de perímetro · Sucursal demo QRO',
      status: 'Dentro de rango',
      tone: 'green',
    },
    expect.objectContaining({ line: 'Salida manual · Taller', status: 'Requiere nota' }),
    expect.objectContaining({
      line: 'Solicitud de check-out · Sucursal demo QRO',
      status: 'Esperando cierre',
      tone: 'cyan',
    }),
  ]);
  expect(
    [...root.querySelectorAll('.field-events .meta-chip strong')].map((s) => s.textContent),
  ).toEqual([
    '09:00',
    '25.6866, -100.3161',
    '12:08',
    '19.4218, -99.1672',
    '13:00',
    '25.6866, -100.3161',
  ]);
  expect(activeTemplate()).toEqual(['Asistencia']);
  expect(within(root).getByRole('combobox', { name: 'Radio perimetral' })).toHaveProperty(
    'value',
    '320m',
  );
});

it.each([
  [
    'Rutas y choferes',
    ['Unidad QRO-14', 'Unidad IZC-03', /^Chofer \S+$/],
    ['Dentro de rango', 'Revisar ruta', 'Esperando cierre'],
    'Logística',
  ],
  [
    'Ventas en campo',
    [/^\S+$/, /^\S+$/, 'Vendedor campo'],
    ['Dentro de rango', 'Requiere nota', 'Esperando cierre'],
    'Ventas campo',
  ],
  [
    'Obra y mantenimiento',
    ['Técnico OT12', 'Brigada taller', 'Supervisor de obra'],
    ['Dentro de rango', 'Requiere nota', 'Esperando cierre'],
    'Obra / mantenimiento',
  ],
])(
  'choosing "%s" changes the events and the active template',
  async (label, actors, statuses, template) => {
    const { choose, events, activeTemplate } = await fieldCore();
    choose(label);
    const rows = events();
    rows.forEach((row, i) => expect(row.actor).toMatch(actors[i]!));
    expect(rows.map((row) => row.status)).toEqual(statuses);
    expect(activeTemplate()).toEqual([template]);
  },
);

it('selling in the field lists its own places and the check-out request', async () => {
  const { choose, events } = await fieldCore();
  choose('Ventas en campo');
  expect(events().map((row) => row.line)).toEqual([
    'Check-in dentro de perímetro · Cliente Norte',
    'Salida manual · Prospecto Centro',
    'Solicitud de check-out · Ruta Querétaro',
  ]);
});

it('a family changes the brief, rail and mobile card, but not the map or the shared metrics', async () => {
  const { root, choose, text } = await fieldCore();
  const map = () => root.querySelector('.map-pair > section')?.innerHTML;
  const shared = () =>
    [...root.querySelectorAll('.field-metrics .metric')].slice(2).map((m) => m.textContent);
  const mapBefore = map();
  choose('Rutas y choferes');
  expect(text('.field-brief h2')).toBe(
    'Unidades, rutas, paradas, entregas, desviaciones y señal de seguridad.',
  );
  expect(
    [...root.querySelectorAll('.field-metrics .metric-value')].map((v) => v.textContent),
  ).toEqual(['12', '4', '320m', '99.2%']);
  expect(text('.field-rail .meta-item strong')).toBe('fixture-family-logistics');
  expect(text('.field-mobile h2')).toBe('Acción móvil · Rutas');
  expect(root.querySelector('.field-signal')?.className).toBe('field-signal green');
  expect(map()).toBe(mapBefore);
  expect(shared()).toEqual(['320mRadio perimetral base', '99.2%Outbox sincronizado']);
});

it('a point without windows shows "Sin ventana" in the map, chip, form and trigger', async () => {
  const day = loadSampleDay();
  const window = windowText({ time_windows: [] });
  const family = { ...day.records.field.family, time_windows: [] } as unknown as FieldFamily;
  const { root, text } = await fieldCore({
    families: buildFieldFamilies({ family, window }),
    feed: day.derived.feed,
    point: { ...day.displayModel.field, window },
  });
  expect(text('.field-map-caption.window')).toBe('Sin ventana');
  expect(text('.map-pair .meta-chip:last-child strong')).toBe('Sin ventana');
  expect(within(root).getByRole('textbox', { name: 'Ventana de registro' })).toHaveProperty(
    'value',
    'Sin ventana',
  );
  expect(text('.field-brief p:not(.overline)')).toBe(
    'Mensaje al entrar al perímetro autorizado entre Sin ventana.',
  );
  expect(text('.field-metrics .metric:nth-child(2) .metric-value')).toBe('0');
});

it('only the family tabs act; the form keeps its edits while shown', async () => {
  const { root, choose } = await fieldCore();
  const key = within(root).getByRole('textbox', { name: 'Llave gerente' }) as HTMLInputElement;
  expect(key.value).toBe('Riirdgzj RQH');
  fireEvent.input(key, { target: { value: 'otra' } });
  expect(pressEveryButton(root, (b) => b.getAttribute('role') === 'tab')).toEqual([]);
  choose('Obra y mantenimiento');
  expect(key.value).toBe('otra');
});

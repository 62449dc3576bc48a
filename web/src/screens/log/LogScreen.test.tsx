import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { afterFirstPaint } from '../../testing/after-first-paint';
import { pressEveryButton } from '../../testing/press-every-button';
import { logModel } from './log-data';
import { LogScreen } from './LogScreen';

afterEach(cleanup);

async function bitacora() {
  render(<LogScreen />);
  await afterFirstPaint();
  const root = screen.getByRole('region', { name: 'Bitácora' });
  const tab = (name: string) => within(root).getByRole('tab', { name });
  const cases = () => [...root.querySelectorAll('.hr-case-card')].map((c) => c.textContent);
  return { root, tab, cases };
}

describe('values from the sample day', () => {
  const model = logModel();

  it('labels each ledger row with its own family', () => {
    expect(model.ledger.map((row) => [row.familyLabel, row.actor, row.status, row.tone])).toEqual([
      ['Asistencia laboral', 'Lalo Operario', 'Confirmado', 'green'],
      ['Rutas y choferes', 'Unidad QRO-14', 'Revisar', 'amber'],
      ['Ventas en campo', expect.any(String), 'Validación', 'cyan'],
      ['Obra y mantenimiento', 'Técnico OT12', 'Riesgo', 'red'],
    ]);
    expect(model.ledger[0]).toMatchObject({
      time: '09:00',
      place: 'Sucursal demo QRO · 25.6866, -100.3161',
      rule: 'Ventana 07:20-09:10; radio 320m',
      evidence: 'evidence + outbox synced',
    });
  });

  it('opens the cases with the sample HR case and dossier', () => {
    expect(model.hrCases[0]).toEqual({
      type: 'Bajo rendimiento',
      person: 'Lalo Operario',
      summary: 'Actividad bajo plan con evidencia suficiente.',
      evidence: 'Evidencia 1 + expediente draft.',
      tavimek: 'No hay base para sancion automatica; existe una brecha operativa revisable.',
      state: 'Human Gate',
      tone: 'amber',
    });
    expect(model.hrCases.map((c) => c.person)).toEqual([
      'Lalo Operario',
      model.person.split(' ')[0],
      'Lalo',
      expect.any(String),
    ]);
  });

  it('names the driver in the index and the report queue', () => {
    expect(model.index[0]).toEqual([model.person, '']);
    expect(model.index.slice(1).map(([, tag]) => tag)).toEqual(['OT12', 'Caja', 'SKUs']);
    expect(model.queue[1]).toEqual([
      `Caso ${model.person}`,
      'Field Core + supervisor',
      'Expediente RH',
    ]);
  });
});

describe('screen', () => {
  it('opens on the checks view with the ledger, the person and the cases', async () => {
    const { root, tab, cases } = await bitacora();
    expect(tab('Checks Field Core').getAttribute('aria-selected')).toBe('true');
    const ledger = [...root.querySelectorAll('.check-record')];
    expect(ledger.map((row) => row.querySelector('.check-time span')?.textContent)).toEqual([
      'Asistencia laboral',
      'Rutas y choferes',
      'Ventas en campo',
      'Obra y mantenimiento',
    ]);
    expect(ledger.map((row) => row.querySelector('.state-pill')?.className)).toEqual([
      'state-pill green',
      'state-pill amber',
      'state-pill cyan',
      'state-pill red',
    ]);
    expect(cases()).toHaveLength(4);
    expect(
      within(root)
        .getByRole('list', { name: 'Carriles de bitácora' })
        .querySelector('[aria-current="true"]')
        ?.querySelector('h3')?.textContent,
    ).toBe('Checks');
  });

  it('keeps "Todas" highlighted and all records listed whatever filter is pressed', async () => {
    const { root } = await bitacora();
    const strip = within(root).getByRole('group', { name: 'Filtrar registro por family' });
    for (const button of within(strip).getAllByRole('button')) {
      fireEvent.click(button);
      expect(within(strip).getByRole('button', { pressed: true }).textContent).toBe('Todas');
      expect(root.querySelectorAll('.check-record')).toHaveLength(4);
    }
  });

  it('switches views with the tabs only, and shows the same cases in the HR view', async () => {
    const { root, tab, cases } = await bitacora();
    const checksCases = cases();
    fireEvent.click(tab('Radiografía RH'));
    expect(
      within(root).getByRole('heading', { name: 'Patrón de cierre documental tardío' }),
    ).toBeTruthy();
    expect(cases()).toEqual(checksCases);
    const index = [...root.querySelectorAll('.log-index button')];
    expect(index.map((b) => b.lastElementChild?.textContent)).toEqual([
      '18 eventos · 3 anomalías',
      'Pendiente de revisión',
      'Pendiente de revisión',
      'Pendiente de revisión',
    ]);
    expect(pressEveryButton(root, (b) => b.getAttribute('role') === 'tab')).toEqual([]);
    fireEvent.click(tab('Reportes IA'));
    expect(
      within(root).getByRole('heading', { name: 'Generador de reportes Tavimek' }),
    ).toBeTruthy();
    expect(root.querySelectorAll('.log-queue li')).toHaveLength(3);
    expect(pressEveryButton(root, (b) => b.getAttribute('role') === 'tab')).toEqual([]);
    fireEvent.click(tab('Checks Field Core'));
    expect(pressEveryButton(root, (b) => b.getAttribute('role') === 'tab')).toEqual([]);
  });
});

import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it } from 'vitest';
import { afterFirstPaint } from '../../testing/after-first-paint';
import { pressEveryButton } from '../../testing/press-every-button';
import { GOAL_CREATE_UNAVAILABLE, IN_ORDER, STAFF, WORKSPACE_TABS } from './workspace-data';
import { WorkspaceScreen } from './WorkspaceScreen';

afterEach(cleanup);

function Harness({ start }: { start: string }) {
  const [tab, setTab] = useState(start);
  return <WorkspaceScreen activeTab={tab} onTabChange={setTab} />;
}

async function workspace(start = 'general') {
  render(<Harness start={start} />);
  await afterFirstPaint();
  const root = screen.getByRole('region', { name: 'Workspace' });
  const view = () => within(root).getByRole('tabpanel');
  const dialog = () => screen.queryByRole('dialog', { name: 'Nueva meta operativa' });
  return { root, view, dialog };
}

const chipTones = (scope: Element) =>
  [...scope.querySelectorAll('.activity-chips .state-pill')].map((pill) => [
    pill.textContent,
    pill.classList[1],
  ]);

describe('tabs', () => {
  it('lists the six views, the create button beside them; a tab selects its view', async () => {
    const { root, view } = await workspace();
    const bar = within(root).getByRole('tablist', { name: 'Vistas Workspace' });
    // A tab list holds tabs only: a screen reader counts "tab 1 of 6".
    expect(
      [...bar.children].map((child) => [child.getAttribute('role'), child.textContent]),
    ).toEqual(WORKSPACE_TABS.map((t) => ['tab', t.label]));
    const row = bar.parentElement as HTMLElement;
    expect(within(row).getByRole('button', { name: 'Crear meta + actividad' })).toBeTruthy();
    fireEvent.click(within(bar).getByRole('tab', { name: 'Mis metas' }));
    expect(within(bar).getByRole('tab', { selected: true }).textContent).toBe('Mis metas');
    expect(within(view()).getByRole('heading', { level: 2, name: 'Metas y KPIs' })).toBeTruthy();
  });

  it('falls back to "Plan general" for a tab it does not know', async () => {
    const { root } = await workspace('nada');
    expect(within(root).getByRole('tab', { selected: true }).textContent).toBe('Plan general');
  });

  it.each([
    ['general', 'Plan general', '08/06/2026', ['Crear actividad', 'Crear para mañana']],
    ['supervision', 'Supervisión', '08/06/2026', []],
    ['today', 'Mi Plan del día', '08/06/2026', ['Crear nueva actividad', 'Solicitar autorización']],
    ['history', 'Mi resultado historico', '07/06/2026', []],
    ['tomorrow', 'Mis planes de mañana', '09/06/2026', ['Crear actividad de mañana']],
    ['goals', 'Metas y KPIs', '08/06/2026', []],
  ])(
    '"%s" heads its view with "%s", its date and its primary actions',
    async (tab, title, date, primary) => {
      const { view } = await workspace(tab);
      const control = view().querySelector('.workspace-control') as HTMLElement;
      expect(control.querySelector('h2')?.textContent).toBe(title);
      expect(
        (within(control).getByRole('textbox', { name: 'Fecha' }) as HTMLInputElement).value,
      ).toBe(date);
      const persons = within(control).getByRole('combobox', { name: 'Persona' });
      expect([...persons.querySelectorAll('option')].map((o) => o.textContent)).toEqual([
        'Global',
        ...STAFF.slice(0, 3),
      ]);
      expect(
        [...control.querySelectorAll('.mockup-card-actions .primary-button')].map(
          (b) => b.textContent,
        ),
      ).toEqual(primary);
    },
  );
});

describe('views', () => {
  it('"Plan general" shows five metrics and four collapsed rows', async () => {
    const { view } = await workspace();
    expect(
      [...view().querySelectorAll('.workspace-metrics .metric-value')].map((v) => v.textContent),
    ).toEqual(['13', '1', '14', '52%', '1h 22m']);
    const rows = view().querySelectorAll('.source-collapsed-row');
    expect([...rows].map((r) => r.querySelector('h3')?.textContent)).toEqual([
      'ORGANIZACION ALMACEN',
      'Avance diario para cierre de tienda Qro',
      'Checkin-OTs Activas',
      'Monitoreo diario de plataformas digitales',
    ]);
    expect(chipTones(rows[0]!)).toEqual([
      ['WI-20260608-7C41A0E2', 'green'],
      ['Pendiente', 'amber'],
      ['Lalo · p2 · 0%', 'amber'],
    ]);
    expect(chipTones(rows[1]!)[1]).toEqual(['Terminada', 'green']);
  });

  it('a full board shows its state selected, the fifteen boxes, steps, photos and actions', async () => {
    const { view } = await workspace('today');
    const board = view().querySelector('.source-work-card:not(.is-compact)') as HTMLElement;
    expect(chipTones(board)).toEqual([
      ['WI-20260608-F052088F', 'green'],
      ['relacionada WI-20260605-B8AD5668 a WI-20260630-404223D9', 'cyan'],
      ['Terminada', 'green'],
      ['Mariana · p2 · 95%', 'amber'],
    ]);
    const states = within(board).getByRole('group', { name: 'Estado' });
    expect(within(states).getByRole('button', { pressed: true }).textContent).toBe('Terminada');
    expect(board.querySelectorAll('.board-box-title')).toHaveLength(17);
    expect(
      within(board).getByLabelText('Señales principales de la actividad').children,
    ).toHaveLength(9);
    expect(board.querySelectorAll('.board-steps li')).toHaveLength(3);
    expect(board.querySelectorAll('.board-photos li')).toHaveLength(4);
    const actions = within(board).getByRole('group', { name: 'Acciones' });
    expect(
      within(actions)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual([
      'Reportar avance',
      'Crear solicitud etiquetada',
      'Programar',
      'Actualizar Dezuva',
      'Actualizar Ziv',
      'Editar card / folio',
      'Eliminar card',
    ]);
    expect(within(actions).getByRole('button', { name: 'Eliminar card' }).className).toContain(
      'danger-button',
    );
  });

  it('every board shows the same anatomy, whatever its head', async () => {
    const anatomy = async (tab: string) => {
      const { view } = await workspace(tab);
      const board = view().querySelector('.source-work-card:not(.is-compact)') as HTMLElement;
      const states = within(board).getByRole('group', { name: 'Estado' });
      const text = [...board.children]
        .slice(1)
        .map((part) => part.textContent)
        .join('|');
      const state = within(states).getByRole('button', { pressed: true }).textContent;
      cleanup();
      return { text, state };
    };
    const today = await anatomy('today');
    const history = await anatomy('history');
    const tomorrow = await anatomy('tomorrow');
    expect([today.state, history.state, tomorrow.state]).toEqual([
      'Terminada',
      'Verificada',
      'Pendiente',
    ]);
    expect(history.text).toBe(today.text);
    expect(tomorrow.text).toBe(today.text);
  });

  it('the compact Dezuva board shows only its head with "Desplegar"', async () => {
    const { view } = await workspace('today');
    const compact = view().querySelector('.source-work-card.is-compact') as HTMLElement;
    expect(compact.children).toHaveLength(1);
    expect(compact.querySelector('h3')?.textContent).toMatch(
      /^Mover meta\/KPI: Cierre verificable diario de \S+$/,
    );
    expect(within(compact).getByRole('button').textContent).toBe('Desplegar');
    expect(chipTones(compact).slice(0, 2)).toEqual([
      ['MER-20260608-BA3E33EC-1', 'green'],
      ['Pendiente', 'amber'],
    ]);
  });

  it('"Supervisión" flags six people in red and finds two in order', async () => {
    const { view } = await workspace('supervision');
    const alerts = [...view().querySelectorAll('.workspace-quad li')];
    expect(alerts).toHaveLength(8);
    expect(
      alerts.map((li) => [
        li.querySelector('p')?.textContent?.split(' · ')[0],
        li.querySelector('.state-pill')?.className,
      ]),
    ).toEqual(
      STAFF.map((name) => [name, IN_ORDER.includes(name) ? 'state-pill green' : 'state-pill red']),
    );
    expect(
      [...view().querySelectorAll('.supervision-person-card')].map((c) => c.classList[2]),
    ).toEqual(['amber', 'green', 'cyan', 'red']);
  });

  it('"Mis metas" shows the goals dashboard', async () => {
    const { view } = await workspace('goals');
    expect([...view().querySelectorAll('.source-progress-row')].map((r) => r.textContent)).toEqual([
      'empresa26%',
      'area63%',
      'persona30%',
      'dia35%',
      'semana63%',
      'mes20%',
    ]);
    expect(
      [...view().querySelectorAll('.workspace-triple .state-pill')].map((p) => p.className),
    ).toEqual(Array(3).fill('state-pill green'));
  });
});

describe('goal dialog', () => {
  it('opens from the tab bar, closes by its close button and "Cancelar" only, empty each time', async () => {
    const { root, dialog } = await workspace();
    fireEvent.click(within(root).getByRole('button', { name: 'Crear meta + actividad' }));
    const first = dialog() as HTMLElement;
    const title = within(first).getByRole('textbox', {
      name: 'Título de meta',
    }) as HTMLInputElement;
    expect(title.placeholder).toBe('Título de meta');
    fireEvent.input(title, { target: { value: '<b>Meta</b>' } });
    // Nothing can create a goal in the sample day: the button says so and
    // pressing it keeps what was typed.
    const create = within(first).getByRole('button', { name: 'Crear meta y actividad' });
    expect((create as HTMLButtonElement).disabled).toBe(true);
    const reason = document.getElementById(create.getAttribute('aria-describedby')!);
    expect(reason?.textContent).toBe(GOAL_CREATE_UNAVAILABLE);
    fireEvent.click(create);
    fireEvent.click(first.parentElement!);
    expect(dialog()).not.toBeNull();
    expect(title.value).toBe('<b>Meta</b>');
    fireEvent.click(within(first).getByRole('button', { name: 'Cerrar modal' }));
    expect(dialog()).toBeNull();

    fireEvent.click(within(root).getByRole('button', { name: 'Crear meta + actividad' }));
    const again = dialog() as HTMLElement;
    expect(
      [...again.querySelectorAll<HTMLInputElement>('input, textarea')].map((f) => f.value),
    ).toEqual(Array(18).fill(''));
    fireEvent.click(within(again).getByRole('button', { name: 'Cancelar' }));
    expect(dialog()).toBeNull();
  });

  it('opens from "Crear actividad" of the pending panel, not from the control card', async () => {
    const { view, dialog } = await workspace();
    const control = view().querySelector('.workspace-control') as HTMLElement;
    fireEvent.click(within(control).getByRole('button', { name: 'Crear actividad' }));
    expect(dialog()).toBeNull();
    const pending = within(view()).getByRole('heading', { name: 'Actividades pendientes' });
    const panel = pending.closest('section') as HTMLElement;
    fireEvent.click(within(panel).getByRole('button', { name: 'Crear actividad' }));
    expect(dialog()).not.toBeNull();
  });

  it('lists its fields with their placeholders', async () => {
    const { root, dialog } = await workspace('goals');
    fireEvent.click(within(root).getByRole('button', { name: 'Crear meta + actividad' }));
    const fields = [...dialog()!.querySelectorAll<HTMLInputElement>('input, textarea')];
    expect(fields.map((f) => f.placeholder)).toEqual([
      'Ámbito',
      'Persona',
      'Periodo',
      'Área/workspace',
      'Título de meta',
      'KPI/indicador',
      'Meta esperada',
      'Actual/base',
      'Avance actual %',
      'Fecha inicio',
      'Define por qué existe la meta y qué cuenta como cumplimiento.',
      'Título',
      'Horario arranque',
      'Horario cierre',
      'Prioridad',
      'Objetivo',
      'Evidencia esperada',
      'Secuencia operativa, instrucciones y fuente de evidencia.',
    ]);
  });
});

it.each(WORKSPACE_TABS.map((t) => t.key))(
  'no button of "%s" other than the tabs and the dialog openers changes what is shown',
  async (tab) => {
    const { root, view } = await workspace(tab);
    const openers = (b: HTMLButtonElement) =>
      b.getAttribute('role') === 'tab' ||
      b.classList.contains('create-tab') ||
      (b.textContent === 'Crear actividad' && !b.closest('.workspace-control'));
    expect(pressEveryButton(root, openers)).toEqual([]);
    expect(view()).toBeTruthy();
  },
);

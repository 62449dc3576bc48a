import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BackendResult } from '../backend';
import { makeSourceHealth } from '../backend';
import { loadSampleDay } from '../sample-day';
import { UNCONFIGURED_BACKEND } from '../testing/backend-answers';
import { LOCAL_KEYS } from '../storage';
import { fixedAdapterStatus } from '../status';
import { CURRENT_VERSION, UPDATE_STATE_DEFAULTS } from '../update/update-state';
import type { UpdateState } from '../update/update-state';
import { AppFrame } from './AppFrame';
import type { FrameServices } from './frame-services';
import { DEFAULT_SERVICES } from './frame-services';
import { preloadScreens } from './screens';

function renderFrame(services: Partial<FrameServices> = {}) {
  const all: FrameServices = {
    ...DEFAULT_SERVICES,
    requestSession: async () => UNCONFIGURED_BACKEND,
    ...services,
  };
  const view = render(<AppFrame day={loadSampleDay()} services={all} />);
  const frame = view.container.firstElementChild as HTMLElement;
  return { ...view, frame };
}

const canvas = () => screen.getByRole('main', { name: 'Lienzo de contenido Tavimek' });
const nav = () => screen.getByRole('navigation', { name: 'Navegacion Tavimek' });
const statusBlock = () => screen.getByRole('region', { name: 'Estado operativo' });
// Lets pending promise callbacks run and the frame re-render.
const flush = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));

// The screens other than Welcome ship in a chunk the frame fetches after its
// first paint; here it is fetched first, as it is by the time anyone clicks,
// so that every screen draws at once (lazy-screen.test.tsx covers the wait).
beforeAll(() => preloadScreens());

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  history.replaceState(null, '', '/');
});

afterEach(cleanup);

describe('frame root', () => {
  it('fetches the other screens in the background, only after its first frame is painted', async () => {
    const preload = vi.fn();
    const services = { ...DEFAULT_SERVICES, requestSession: async () => UNCONFIGURED_BACKEND };
    render(<AppFrame day={loadSampleDay()} services={services} preload={preload} />);
    expect(preload).not.toHaveBeenCalled();
    // The frame's own frame callback was queued first, so its task runs first.
    await act(
      () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))),
    );
    expect(preload).toHaveBeenCalledTimes(1);
    await flush();
    expect(preload).toHaveBeenCalledTimes(1);
  });

  it('carries the fixture mode, pilot tenant, theme and pause on its data attributes', () => {
    const { frame } = renderFrame();
    expect(frame.className).toBe('app-frame');
    expect({ ...frame.dataset }).toEqual({
      fixtureMode: 'true',
      pilotTenant: 'ostrel',
      theme: 'day',
      runtimePaused: 'false',
    });
    expect(screen.getByLabelText('Tavimek shell visual canvas')).toBeTruthy();
  });

  it('lists the nine modules in order, each with its label and detail', () => {
    renderFrame();
    const items = Array.from(nav().querySelectorAll<HTMLElement>('.nav-item'));
    // What the sidebar shows, in its order: the expectation itself.
    const shown = [
      ['Welcome', 'Activación'],
      ['Chat Principal', 'Command Center'],
      ['Escenarios', 'Lienzo IA'],
      ['Field Core', 'Realidad operativa'],
      ['Workspace', 'Plan de trabajo'],
      ['Lienzo', 'Previews y reportes'],
      ['Bitácora', 'Auditoría'],
      ['Rezera', 'Capacidades'],
      ['Evaluación', 'Calidad'],
    ];
    expect(items.map((item) => item.textContent)).toEqual(shown.map(([l, d]) => `${l}${d}`));
    // Named by the label it shows, the detail read as its description.
    for (const [name, description] of shown) {
      expect(within(nav()).getByRole('button', { name, description })).toBe(
        items[shown.findIndex(([label]) => label === name)],
      );
    }
    expect(items.every((item) => item.querySelector('.nav-icon svg'))).toBe(true);
  });
});

describe('routes', () => {
  // Each module's place in the canvas and the status strip it shows.
  it.each([
    ['welcome', 'Welcome', 'Welcome · fuente'],
    ['chat-principal', 'Chat Principal', 'Chat · fuente'],
    ['escenarios', 'Escenarios', 'Escenarios · fuente'],
    ['field-core', 'Field Core', 'Field Core · fuente'],
    ['workspace', 'Workspace', 'Workspace · fuente'],
    ['bitacora', 'Bitácora', 'Bitácora · fuente'],
    ['gestor', 'Rezera', 'Rezera · fuente'],
    ['evaluacion', 'Evaluación', 'Evaluación · fuente'],
  ])('#%s marks %s active and shows the strip "%s"', (slug, label, strip) => {
    history.replaceState(null, '', `#${slug}`);
    renderFrame();
    expect(within(nav()).getAllByRole('button', { current: 'page' })).toEqual([
      within(nav()).getByRole('button', { name: label }),
    ]);
    const strips = within(canvas()).getAllByRole('complementary');
    expect(strips.map((s) => s.getAttribute('aria-label'))).toEqual([`${strip} source health`]);
  });

  it.each([
    ['bitacora', 'Bitácora', 'Bitácora'],
    ['gestor', 'Rezera', 'Rezera'],
    ['evaluacion', 'Evaluación', 'Calidad operativa'],
    ['escenarios', 'Escenarios', 'Escenarios'],
    ['field-core', 'Field Core', 'Field Core'],
  ])('#%s shows the %s screen headed by its module bar "%s"', (slug, label, title) => {
    history.replaceState(null, '', `#${slug}`);
    renderFrame();
    expect(within(canvas()).getByRole('region', { name: label })).toBeTruthy();
    expect(within(canvas()).getByRole('heading', { level: 1 }).textContent).toBe(title);
  });

  it('#lienzo shows the dark Lienzo surface without a status strip', () => {
    history.replaceState(null, '', '#lienzo');
    renderFrame();
    expect(within(canvas()).getByRole('region', { name: 'Lienzo Tavimek' })).toBeTruthy();
    expect(within(canvas()).queryByRole('complementary')).toBeNull();
  });

  it('an empty hash opens Welcome and is replaced by #welcome; an unknown one is left', () => {
    renderFrame();
    expect(location.hash).toBe('#welcome');
    cleanup();
    history.replaceState(null, '', '#nada');
    renderFrame();
    expect(location.hash).toBe('#nada');
    expect(within(nav()).getByRole('button', { current: 'page', name: 'Welcome' })).toBeTruthy();
  });

  it('a click replaces the hash with the slug without adding a history entry', () => {
    renderFrame();
    const entries = history.length;
    fireEvent.click(within(nav()).getByRole('button', { name: 'Bitácora' }));
    expect(location.hash).toBe('#bitacora');
    expect(history.length).toBe(entries);
    expect(within(canvas()).getByRole('heading', { level: 1 }).textContent).toBe('Bitácora');
  });

  it('a hash change selects the module it names', async () => {
    renderFrame();
    await act(() => {
      location.hash = '#gestor';
      window.dispatchEvent(new HashChangeEvent('hashchange'));
    });
    expect(within(canvas()).getByRole('heading', { level: 1 }).textContent).toBe('Rezera');
  });

  it('resets the canvas scroll on every route change', () => {
    renderFrame();
    const main = canvas();
    main.scrollTop = 120;
    main.scrollLeft = 30;
    fireEvent.click(within(nav()).getByRole('button', { name: 'Workspace' }));
    expect([main.scrollTop, main.scrollLeft]).toEqual([0, 0]);
  });

  it('Welcome opens the chat with its prompt, and the Rezera and Workspace modules', () => {
    renderFrame();
    fireEvent.click(within(canvas()).getByRole('button', { name: 'Llaves' }));
    expect(location.hash).toBe('#gestor');
    fireEvent.click(within(nav()).getByRole('button', { name: 'Welcome' }));
    fireEvent.click(within(canvas()).getByRole('button', { name: 'Ir a Workspace' }));
    expect(location.hash).toBe('#workspace');
    fireEvent.click(within(nav()).getByRole('button', { name: 'Welcome' }));
    fireEvent.click(within(canvas()).getByRole('button', { name: 'Hablar con Tavimek' }));
    expect(location.hash).toBe('#chat-principal');
    expect(
      (screen.getByLabelText('Cuéntale a Tavimek lo que quieres lograr') as HTMLTextAreaElement)
        .value,
    ).toMatch(/^Ayudame a configurar mi empresa en Tavimek/);
  });

  it('keeps the Workspace tab across modules', () => {
    history.replaceState(null, '', '#workspace');
    renderFrame();
    fireEvent.click(screen.getByRole('tab', { name: 'Mis metas' }));
    fireEvent.click(within(nav()).getByRole('button', { name: 'Lienzo' }));
    fireEvent.click(within(nav()).getByRole('button', { name: 'Workspace' }));
    expect(screen.getByRole('tab', { selected: true }).textContent).toBe('Mis metas');
  });
});

describe('top bar', () => {
  it('toggles the theme between day and night', () => {
    const { frame } = renderFrame();
    // One fixed name; the word it shows is its description.
    const toggle = screen.getByRole('button', { name: 'Cambiar tema', description: 'Day' });
    expect(toggle.textContent).toBe('Day');
    fireEvent.click(toggle);
    expect([frame.dataset.theme, toggle.textContent]).toEqual(['night', 'Night']);
    expect(screen.getByRole('button', { name: 'Cambiar tema', description: 'Night' })).toBe(toggle);
    fireEvent.click(toggle);
    expect(frame.dataset.theme).toBe('day');
  });

  it('pauses and resumes the runtime with the stop button', () => {
    const { frame } = renderFrame();
    const stop = screen.getByRole('button', { name: 'PARAR' });
    fireEvent.click(stop);
    expect(stop.textContent).toBe('REANUDAR');
    expect(stop.className).toBe('stop-button is-paused');
    expect(stop.getAttribute('aria-pressed')).toBe('true');
    expect(frame.dataset.runtimePaused).toBe('true');
    expect(within(statusBlock()).getByText('Runtime pausado por owner')).toBeTruthy();
    fireEvent.click(stop);
    expect(within(statusBlock()).getByText('Runtime operativo')).toBeTruthy();
  });

  it('opens the alerts panel with the five sample alerts and closes it with its button', () => {
    renderFrame();
    const button = screen.getByRole('button', { name: 'Alertas', description: '5' });
    expect(button.querySelector('.round-badge')?.textContent).toBe('5');
    fireEvent.click(button);
    const panel = screen.getByRole('complementary', { name: 'Alertas Tavimek' });
    expect(panel.querySelectorAll('.alert-card')).toHaveLength(5);
    expect(within(panel).getByText('URGENTE').className).toBe('state-pill red');
    fireEvent.click(screen.getByRole('presentation'));
    expect(screen.queryByRole('complementary', { name: 'Alertas Tavimek' })).not.toBeNull();
    fireEvent.click(within(panel).getByRole('button', { name: 'Cerrar alertas' }));
    expect(screen.queryByRole('complementary', { name: 'Alertas Tavimek' })).toBeNull();
  });

  it('opens the settings sheet with the stored runtime and closes it with its button', () => {
    localStorage.setItem(LOCAL_KEYS.llmRuntime, '{"provider":"groq","hasApiKey":true}');
    renderFrame();
    expect(within(statusBlock()).getByText('LLM groq cargado')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Ajustes' }));
    const sheet = screen.getByRole('complementary', { name: 'Ajustes Tavimek' });
    expect(within(sheet).getByText('LLM activo')).toBeTruthy();
    expect(within(sheet).getByText('Updater privado sin token')).toBeTruthy();
    fireEvent.click(within(sheet).getByRole('button', { name: 'Cerrar ajustes' }));
    expect(screen.queryByRole('complementary', { name: 'Ajustes Tavimek' })).toBeNull();
  });
});

describe('pilot tenant', () => {
  const detail =
    'Tenant real de prueba controlada; listo para conectar owner, roles y puntos operativos.';

  it('shows the tenant detail until the probe answers, then the session reading', async () => {
    let release!: (result: BackendResult) => void;
    const requestSession = vi.fn(() => new Promise<BackendResult>((r) => (release = r)));
    renderFrame({ requestSession });
    expect(within(statusBlock()).getByText(detail)).toBeTruthy();
    expect(requestSession).toHaveBeenCalledTimes(1);
    await act(async () =>
      release({
        ok: true,
        data: { roles: ['owner'], pilot_readiness: { field_families_count: 4 } },
        mode: 'fixture',
        readState: 'ready',
        responseMode: 'fixture',
        sourceHealth: makeSourceHealth('snapshot'),
        status: 200,
      }),
    );
    await flush();
    expect(
      within(statusBlock()).getByText('Sesion snapshot: owner; 4 families; 0 puntos.'),
    ).toBeTruthy();
  });

  it('drops a late answer for the tenant that was left and keeps the newest', async () => {
    const releases: ((result: BackendResult) => void)[] = [];
    const requestSession = vi.fn(() => new Promise<BackendResult>((r) => releases.push(r)));
    renderFrame({ requestSession });
    fireEvent.input(screen.getByRole('textbox', { name: 'Nuevo proyecto' }), {
      target: { value: 'Norte' },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Agregar proyecto' }));
    await flush();
    expect(releases).toHaveLength(2);
    const ok = (data: unknown): BackendResult => ({
      ok: true,
      data,
      mode: 'fixture',
      readState: 'ready',
      responseMode: 'fixture',
      sourceHealth: makeSourceHealth('snapshot'),
      status: 200,
    });
    await act(async () => releases[0]!(ok({ roles: ['viejo'], pilot_readiness: {} })));
    await flush();
    expect(within(statusBlock()).queryByText(/viejo/)).toBeNull();
    expect(within(statusBlock()).getByText(/pendiente de vincular a backend real/)).toBeTruthy();
    await act(async () => releases[1]!(ok({ membership_status: 'missing' })));
    await flush();
    expect(
      within(statusBlock()).getByText(
        'Sin membresia real para este actor; falta crear persona y membresia.',
      ),
    ).toBeTruthy();
  });

  it('shows the detail again for a tenant chosen anew until its new answer arrives', async () => {
    const releases: ((result: BackendResult) => void)[] = [];
    const requestSession = vi.fn(() => new Promise<BackendResult>((r) => releases.push(r)));
    renderFrame({ requestSession });
    const select = screen.getByRole('combobox', { name: 'Tenant piloto' });
    await act(async () =>
      releases[0]!({
        ok: true,
        data: { roles: ['ostrel'], pilot_readiness: {} },
        mode: 'fixture',
        readState: 'ready',
        responseMode: 'fixture',
        sourceHealth: makeSourceHealth('snapshot'),
        status: 200,
      }),
    );
    await flush();
    expect(within(statusBlock()).getByText(/Sesion snapshot: ostrel/)).toBeTruthy();
    fireEvent.change(select, { target: { value: 'dunmara' } });
    await act(async () => releases[1]!(UNCONFIGURED_BACKEND));
    fireEvent.change(select, { target: { value: 'ostrel' } });
    await flush();
    expect(requestSession).toHaveBeenCalledTimes(3);
    expect(within(statusBlock()).queryByText(/Sesion snapshot/)).toBeNull();
    expect(within(statusBlock()).getByText(detail)).toBeTruthy();
  });

  it('switches tenant, stores the choice and probes again', async () => {
    const requestSession = vi.fn(async () => UNCONFIGURED_BACKEND);
    const { frame } = renderFrame({ requestSession });
    await flush();
    const select = screen.getByRole('combobox', { name: 'Tenant piloto' }) as HTMLSelectElement;
    expect(Array.from(select.options, (o) => [o.value, o.text])).toEqual([
      ['ostrel', 'Ostrel'],
      ['dunmara', 'Dunmara'],
    ]);
    fireEvent.change(select, { target: { value: 'dunmara' } });
    await flush();
    expect(frame.dataset.pilotTenant).toBe('dunmara');
    expect(localStorage.getItem(LOCAL_KEYS.pilotTenant)).toBe('dunmara');
    expect(within(statusBlock()).getByRole('heading').textContent).toBe('Piloto · Dunmara');
    expect(screen.getByText('CONTROLLED')).toBeTruthy();
    // Same detail, new key: the probe runs again.
    expect(requestSession).toHaveBeenCalledTimes(2);
  });

  it('adds a local project, selects it and clears the input; a blank name does nothing', async () => {
    const { frame } = renderFrame();
    const input = screen.getByRole('textbox', { name: 'Nuevo proyecto' }) as HTMLInputElement;
    const add = screen.getByRole('button', { name: 'Agregar proyecto' });
    fireEvent.input(input, { target: { value: '   ' } });
    fireEvent.click(add);
    expect(localStorage.getItem(LOCAL_KEYS.customPilotTenants)).toBeNull();
    fireEvent.input(input, { target: { value: ' Ruta 5 ' } });
    fireEvent.click(add);
    await flush();
    expect(frame.dataset.pilotTenant).toBe('local-ruta-5');
    expect(input.value).toBe('');
    expect(screen.getByText('LOCAL')).toBeTruthy();
    expect(
      within(statusBlock()).getByText(
        'Proyecto creado localmente para prueba controlada; pendiente de vincular a backend real.',
      ),
    ).toBeTruthy();
    expect(
      within(statusBlock()).getByText(/pendiente de vincular/).previousElementSibling?.className,
    ).toBe('status-dot amber');
  });

  it('survives malformed stored values', () => {
    localStorage.setItem(LOCAL_KEYS.customPilotTenants, '{"key":"x"}');
    localStorage.setItem(LOCAL_KEYS.pilotTenant, '<img src=x>');
    localStorage.setItem(LOCAL_KEYS.llmRuntime, '[1,2]');
    localStorage.setItem(
      LOCAL_KEYS.updateRuntime,
      '{"installState":"<b>x</b>","latestVersion":{"a":1},"message":7}',
    );
    const { frame } = renderFrame();
    expect(frame.dataset.pilotTenant).toBe('ostrel');
    expect(within(statusBlock()).getByText('LLM pendiente de API key')).toBeTruthy();
    const card = within(statusBlock()).getByRole('region', { name: 'Actualizacion' });
    expect(card.textContent).toContain('idle');
    expect(card.textContent).toContain(UPDATE_STATE_DEFAULTS.message);
  });
});

describe('update card', () => {
  it('shows checking while the check runs, then its result; Instalar only when available', async () => {
    let release!: (state: UpdateState) => void;
    const checkForUpdates = vi.fn(() => new Promise<UpdateState>((r) => (release = r)));
    const installUpdate = vi.fn(async (state: UpdateState) => ({
      ...state,
      installState: 'installed' as const,
      message: 'Update instalado; relanzando Tavimek.',
    }));
    renderFrame({ checkForUpdates, installUpdate });
    const card = within(statusBlock()).getByRole('region', { name: 'Actualizacion' });
    const install = within(card).getByRole('button', { name: 'Instalar' }) as HTMLButtonElement;
    expect(install.disabled).toBe(true);
    fireEvent.click(within(card).getByRole('button', { name: 'Buscar' }));
    expect(card.textContent).toContain('checking');
    expect(card.textContent).toContain('Buscando release publicado...');
    expect(checkForUpdates).toHaveBeenCalledWith(CURRENT_VERSION);
    await act(async () =>
      release({
        ...UPDATE_STATE_DEFAULTS,
        installState: 'available',
        latestVersion: '0.2.0',
        message: 'Version 0.2.0 lista para descargar e instalar.',
      }),
    );
    await flush();
    expect(card.textContent).toContain('v0.2.0');
    expect(install.disabled).toBe(false);
    fireEvent.click(install);
    expect(card.textContent).toContain('Iniciando instalacion...');
    await flush();
    expect(installUpdate).toHaveBeenCalledWith(
      expect.objectContaining({ installState: 'available' }),
      expect.any(Function),
    );
    expect(card.textContent).toContain('Update instalado; relanzando Tavimek.');
    expect(install.disabled).toBe(true);
  });
});

describe('chat', () => {
  const composer = () =>
    screen.getByLabelText('Cuéntale a Tavimek lo que quieres lograr') as HTMLTextAreaElement;

  it('appends the operator entry and the answer, then clears the draft', async () => {
    history.replaceState(null, '', '#chat-principal');
    const routeTurn = vi.fn(async (text: string) => ({
      data: { context: 'Coordinación', text: `<b>${text}</b>` },
      status: { ...fixedAdapterStatus('chat'), detail: 'respondido' },
    }));
    renderFrame({ routeTurn });
    fireEvent.input(composer(), { target: { value: ' hola ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Enviar a Tavimek' }));
    await flush();
    const turns = within(screen.getByRole('list', { name: 'Conversación' })).getAllByRole(
      'listitem',
    );
    expect(turns.map((t) => [t.dataset.author, t.textContent])).toEqual([
      ['user', 'Pelkohola'],
      ['tavimek', 'Coordinación<b>hola</b>'],
    ]);
    expect(turns[1]!.querySelector('b')).toBeNull();
    // The thread look's one-line composer holds the now empty draft.
    expect((screen.getByLabelText('Pregúntale a Tavimek') as HTMLInputElement).value).toBe('');
    expect(screen.getByText('respondido')).toBeTruthy();
    // Entries survive a visit to another module.
    fireEvent.click(within(nav()).getByRole('button', { name: 'Welcome' }));
    fireEvent.click(within(nav()).getByRole('button', { name: 'Chat Principal' }));
    expect(
      within(screen.getByRole('list', { name: 'Conversación' })).getAllByRole('listitem'),
    ).toHaveLength(2);
  });

  it('keeps what was typed while the answer was on its way', async () => {
    history.replaceState(null, '', '#chat-principal');
    let answer!: () => void;
    const routeTurn = vi.fn(
      () =>
        new Promise<Awaited<ReturnType<FrameServices['routeTurn']>>>((resolve) => {
          answer = () =>
            resolve({
              data: { context: 'Plan de trabajo', text: 'ok' },
              status: fixedAdapterStatus('chat'),
            });
        }),
    );
    renderFrame({ routeTurn });
    fireEvent.input(composer(), { target: { value: 'plan' } });
    fireEvent.click(screen.getByRole('button', { name: 'Enviar a Tavimek' }));
    fireEvent.input(composer(), { target: { value: 'y luego el reporte' } });
    answer();
    await flush();
    expect((screen.getByLabelText('Pregúntale a Tavimek') as HTMLInputElement).value).toBe(
      'y luego el reporte',
    );
  });

  it('while paused disables the composer and sends nothing', () => {
    history.replaceState(null, '', '#chat-principal');
    const routeTurn = vi.fn();
    renderFrame({ routeTurn });
    fireEvent.input(composer(), { target: { value: 'plan' } });
    fireEvent.click(screen.getByRole('button', { name: 'PARAR' }));
    expect(composer().disabled).toBe(true);
    expect(composer().placeholder).toBe('Runtime pausado por owner...');
    fireEvent.submit(composer().form!);
    expect(routeTurn).not.toHaveBeenCalled();
    expect(composer().value).toBe('plan');
  });
});

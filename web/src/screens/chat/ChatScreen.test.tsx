import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ChatScreen } from './ChatScreen';
import type { ChatScreenProps } from './ChatScreen';
import { searchHistory } from './chat-samples';
import type { ChatEntry } from '../../chat/turn';

afterEach(cleanup);

const THREAD: readonly ChatEntry[] = [
  { author: 'user', text: 'hola', context: 'Pelko' },
  { author: 'tavimek', text: '<img src=x onerror="alert(1)">', context: 'Tavimek · NO LIVE' },
  { author: 'tavimek', text: 'sin etiqueta', context: '' },
];

function renderChat(overrides: Partial<ChatScreenProps> = {}) {
  const props: ChatScreenProps = {
    turns: [],
    draft: '',
    onDraftChange: vi.fn(),
    onPrompt: vi.fn(),
    onReset: vi.fn(),
    onSubmit: vi.fn((event?: Event) => event?.preventDefault()),
    ...overrides,
  };
  const view = render(<ChatScreen {...props} />);
  return { ...view, props };
}

const button = (name: string) => screen.getByRole('button', { name });

describe('searchHistory', () => {
  it.each([
    ['', ['Workspace', 'Field Core', 'Rezera']],
    ['  FIELD ', ['Field Core', 'Rezera']],
    ['grant', ['Rezera']],
    ['INTERVENCIÓN', ['Field Core']],
    ['.*', []],
    ['nada de esto', []],
  ])('%j leaves %j', (query, scopes) => {
    expect(searchHistory(query).map((sample) => sample.scope)).toEqual(scopes);
  });
});

describe('the empty look', () => {
  it('shows the greeting, the strip, the large composer and the starter prompts', () => {
    const { props } = renderChat();
    const section = screen.getByRole('region', { name: 'Entrada conversacional Tavimek' });
    expect(section.className).toBe('surface welcome-surface');
    expect(within(section).getByRole('heading').textContent).toBe(
      'Hola Pelko, ¿qué coordinamos hoy?',
    );
    expect(within(section).getByRole('complementary').getAttribute('aria-label')).toBe(
      'Chat · fuente source health',
    );
    const prompts = within(screen.getByRole('group', { name: 'Prompts de arranque' }));
    expect(prompts.getAllByRole('button').map((b) => b.textContent)).toEqual([
      'Analiza riesgos del día',
      'Baja esto a plan de trabajo',
      'Prepara reporte ejecutivo',
      'Qué decisiones debo tomar',
    ]);
    fireEvent.click(prompts.getByRole('button', { name: 'Prepara reporte ejecutivo' }));
    expect(props.onPrompt).toHaveBeenCalledWith('Prepara reporte ejecutivo');
    expect(props.onSubmit).not.toHaveBeenCalled();
    fireEvent.click(button('+ Nuevo chat'));
    expect(props.onReset).toHaveBeenCalledTimes(1);
  });

  it('reports edits and submits only through the send button', () => {
    const { props } = renderChat({ draft: 'uno' });
    const area = screen.getByRole('textbox', { name: 'Cuéntale a Tavimek lo que quieres lograr' });
    expect((area as HTMLTextAreaElement).value).toBe('uno');
    fireEvent.input(area, { target: { value: 'uno\ndos' } });
    expect(props.onDraftChange).toHaveBeenCalledWith('uno\ndos');
    for (const name of ['Adjuntar evidencia', 'Modo automático', 'Auto'])
      fireEvent.click(button(name));
    expect(props.onSubmit).not.toHaveBeenCalled();
    fireEvent.click(button('Enviar a Tavimek'));
    expect(props.onSubmit).toHaveBeenCalledTimes(1);
  });
});

describe('the thread look', () => {
  it('shows every entry as text, in order, with its label or the author default', () => {
    renderChat({ turns: THREAD });
    const section = screen.getByRole('region', { name: 'Chat individual con Tavimek' });
    expect(section.className).toBe('surface command-chat');
    expect(within(section).getByRole('heading', { level: 1 }).textContent).toBe('Tavimek');
    const items = within(screen.getByRole('list', { name: 'Conversación' })).getAllByRole(
      'listitem',
    );
    expect(items.map((item) => [item.dataset.author, item.className, item.textContent])).toEqual([
      ['user', 'chat-turn user', 'Pelkohola'],
      ['tavimek', 'chat-turn tavimek', 'Tavimek · NO LIVE<img src=x onerror="alert(1)">'],
      ['tavimek', 'chat-turn tavimek', 'Tavimeksin etiqueta'],
    ]);
    expect(section.querySelector('img')).toBeNull();
  });

  it('quick actions replace the draft as plain text; the extra buttons do nothing', () => {
    const { props } = renderChat({ turns: THREAD });
    const actions = within(screen.getByRole('group', { name: 'Acciones rápidas' }));
    expect(actions.getAllByRole('button').map((b) => b.textContent)).toEqual([
      '/explicacion',
      '/handoff',
      '/compact',
      '/rewind',
      '/firma-owner',
    ]);
    fireEvent.click(actions.getByRole('button', { name: '/rewind' }));
    expect(props.onPrompt).toHaveBeenCalledWith('/rewind');
    for (const name of ['Adjuntar', '+ carpeta de trabajo', 'Modo automático']) {
      fireEvent.click(button(name));
    }
    expect(props.onSubmit).not.toHaveBeenCalled();
    expect(props.onReset).not.toHaveBeenCalled();
    fireEvent.click(button('Nuevo chat'));
    expect(props.onReset).toHaveBeenCalledTimes(1);
  });

  it('while paused disables the input and the send button but not the prompts', () => {
    const { props } = renderChat({ turns: THREAD, disabled: true });
    const input = screen.getByRole('textbox', { name: 'Pregúntale a Tavimek' }) as HTMLInputElement;
    expect([input.disabled, input.placeholder]).toEqual([true, 'Runtime pausado por owner...']);
    expect((button('Enviar a Tavimek') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(button('/handoff'));
    expect(props.onPrompt).toHaveBeenCalledWith('/handoff');
  });
});

describe('the history drawer', () => {
  const drawer = () => screen.getByRole('complementary', { name: 'Historial de chats' });
  const rows = () =>
    Array.from(drawer().querySelectorAll<HTMLElement>('.chat-history-row')).map((row) => [
      row.querySelector('.chat-history-title')!.textContent,
      row.querySelector('.chat-history-meta')!.textContent,
      row.className,
    ]);

  it('searches the samples and highlights the first match', () => {
    renderChat();
    expect(screen.queryByRole('complementary', { name: 'Historial de chats' })).toBeNull();
    fireEvent.click(button('Historial'));
    expect(within(drawer()).getByText('Proyecto activo · snapshot local')).toBeTruthy();
    expect(rows()).toHaveLength(3);
    const search = within(drawer()).getByRole('searchbox', { name: 'Buscar en tus chats' });
    fireEvent.input(search, { target: { value: 'Field' } });
    expect(rows()).toEqual([
      [
        'Choferes fuera de ventana y check-in pendiente',
        'Field Core · 18:42',
        'chat-history-row active',
      ],
      ['AgentAccessGrant para reportes dirección', 'Rezera · 17:30', 'chat-history-row'],
    ]);
    fireEvent.input(search, { target: { value: '<b>' } });
    expect(rows()).toEqual([]);
    expect(within(drawer()).getByText('Sin coincidencias en snapshot.')).toBeTruthy();
  });

  it('a row fills the draft and closes; Nuevo resets and closes; Cerrar only closes', () => {
    const { props } = renderChat({ turns: THREAD });
    fireEvent.click(button('Historial'));
    fireEvent.click(within(drawer()).getByRole('button', { name: /^AgentAccessGrant/ }));
    expect(props.onPrompt).toHaveBeenCalledWith(
      'Prepara un AgentAccessGrant de lectura para Workspace, Bitácora y Field Core.',
    );
    expect(screen.queryByRole('complementary', { name: 'Historial de chats' })).toBeNull();
    fireEvent.click(button('Historial'));
    fireEvent.click(within(drawer()).getByRole('button', { name: 'Nuevo' }));
    expect(props.onReset).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('complementary', { name: 'Historial de chats' })).toBeNull();
    fireEvent.click(button('Historial'));
    fireEvent.click(within(drawer()).getByRole('button', { name: 'Cerrar historial' }));
    expect(screen.queryByRole('complementary', { name: 'Historial de chats' })).toBeNull();
    expect(props.onReset).toHaveBeenCalledTimes(1);
  });

  it('takes focus at its search, closes on Escape with a search typed, and hands focus back', () => {
    renderChat();
    button('Historial').focus();
    fireEvent.click(button('Historial'));
    const search = within(drawer()).getByRole('searchbox', { name: 'Buscar en tus chats' });
    expect(document.activeElement).toBe(search);
    fireEvent.input(search, { target: { value: 'Field' } });
    fireEvent.keyDown(search, { key: 'Escape' });
    expect(screen.queryByRole('complementary', { name: 'Historial de chats' })).toBeNull();
    expect(document.activeElement).toBe(button('Historial'));
  });

  it('stays open when the conversation changes look', () => {
    const { props, rerender } = renderChat();
    fireEvent.click(button('Historial'));
    rerender(<ChatScreen {...props} turns={THREAD} />);
    expect(screen.getByRole('region', { name: 'Chat individual con Tavimek' })).toBeTruthy();
    expect(drawer()).toBeTruthy();
  });
});

describe('the focus when the looks swap', () => {
  const largeComposer = () => screen.getByLabelText('Cuéntale a Tavimek lo que quieres lograr');
  const lineComposer = () => screen.getByLabelText('Pregúntale a Tavimek');

  it('goes from the large composer to the line composer when the first answer arrives', () => {
    const { props, rerender } = renderChat({ draft: 'sigo escribiendo' });
    largeComposer().focus();
    rerender(<ChatScreen {...props} turns={THREAD} />);
    expect(document.activeElement).toBe(lineComposer());
  });

  it('also from the send button, and back to the large composer after a reset', () => {
    const { props, rerender } = renderChat();
    button('Enviar a Tavimek').focus();
    rerender(<ChatScreen {...props} turns={THREAD} />);
    expect(document.activeElement).toBe(lineComposer());
    rerender(<ChatScreen {...props} turns={[]} />);
    expect(document.activeElement).toBe(largeComposer());
  });

  it('is not moved into the composer from elsewhere', () => {
    const { props, rerender } = renderChat();
    button('Historial').focus();
    rerender(<ChatScreen {...props} turns={THREAD} />);
    expect(document.activeElement).not.toBe(lineComposer());
  });
});

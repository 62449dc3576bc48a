import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { KEYCHAIN_ANSWER_MS } from '../bridge/call-limits';
import { OWN_COMMANDS } from '../bridge/contract';
import { LOCAL_KEYS, SESSION_KEYS } from '../storage';
import type { ReleaseAccess } from '../update/release-access';
import { loadReleaseAccess } from '../update/release-access';
import type { LlmRuntime } from '../chat/llm-runtime';
import { loadLlmRuntime } from '../chat/llm-runtime';
import { SettingsDialog } from './SettingsDialog';
import type { FakeHost } from '../testing/fake-host';
import { installFakeHost } from '../testing/fake-host';

let relay: FakeHost;
beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  relay = installFakeHost();
});
afterEach(() => {
  cleanup();
  relay.remove();
});

// The dialog inside a frame that keeps what it reports, as the real frame does.
function Frame({ seen }: { seen: { llm: LlmRuntime[]; release: ReleaseAccess[] } }) {
  const [llm, setLlm] = useState(loadLlmRuntime);
  const [release, setRelease] = useState(loadReleaseAccess);
  return (
    <SettingsDialog
      llmRuntime={llm}
      releaseAccess={release}
      onLlmRuntimeChange={(next) => (seen.llm.push(next), setLlm(next))}
      onReleaseAccessChange={(next) => (seen.release.push(next), setRelease(next))}
      onClose={() => undefined}
    />
  );
}

function open() {
  const seen = { llm: [] as LlmRuntime[], release: [] as ReleaseAccess[] };
  render(<Frame seen={seen} />);
  const sheet = screen.getByRole('complementary', { name: 'Ajustes Tavimek' });
  const field = (name: string) => within(sheet).getByLabelText(name) as HTMLInputElement;
  const button = (name: string) => within(sheet).getByRole('button', { name }) as HTMLButtonElement;
  const message = () => within(sheet).getByRole('status').textContent;
  return { sheet, seen, field, button, message };
}

describe('the settings dialog', () => {
  it('opens on the stored settings with empty secret fields and refreshes both records', async () => {
    localStorage.setItem(
      LOCAL_KEYS.llmRuntime,
      '{"provider":"groq","model":"m1","baseUrl":"http://x/v1","hasApiKey":false}',
    );
    relay.items.set('llmApiKey', 'sk-kept');
    relay.items.set('githubReleaseToken', 'ghp-kept');
    const { sheet, seen, field, message } = open();
    expect(within(sheet).getByRole('heading', { level: 2 }).textContent).toBe(
      'Conexiones y llaves',
    );
    expect(field('Proveedor').value).toBe('groq');
    expect([field('Modelo').value, field('Base URL opcional').value]).toEqual([
      'm1',
      'http://x/v1',
    ]);
    expect([field('API Key').value, field('Token GitHub release').value]).toEqual(['', '']);
    expect(field('API Key').placeholder).toBe('Pega la llave del proveedor');
    expect(field('Base URL opcional').placeholder).toBe(
      'https://api.openai.com/v1 o endpoint compatible',
    );
    expect(message()).toBe(
      'Configura proveedor LLM para que el chat deje de sentirse desconectado.',
    );
    expect(within(sheet).getByText('LLM sin llave').className).toBe('state-pill amber');
    await waitFor(() =>
      expect(within(sheet).getByText('LLM activo').className).toBe('state-pill green'),
    );
    await waitFor(() => expect(within(sheet).getByText('Updater privado activo')).toBeTruthy());
    expect(seen.llm.at(-1)).toMatchObject({ provider: 'groq', hasApiKey: true });
    expect(field('API Key').placeholder).toBe(
      'Llave ya cargada; escribe una nueva para reemplazar',
    );
    expect(field('Token GitHub release').placeholder).toBe(
      'Token ya cargado; escribe uno nuevo para reemplazar',
    );
    expect(sessionStorage.getItem(SESSION_KEYS.llmApiKey)).toBe('sk-kept');
  });

  it('applies: busy while saving, then stores, reports and empties the secret fields', async () => {
    const { sheet, seen, field, button, message } = open();
    await waitFor(() => expect(seen.llm).toHaveLength(1));
    fireEvent.change(field('Proveedor'), { target: { value: 'local' } });
    fireEvent.input(field('API Key'), { target: { value: ' sk-new ' } });
    fireEvent.input(field('Token GitHub release'), { target: { value: 'ghp-new' } });
    fireEvent.submit(sheet.querySelector('form')!);
    expect(button('Aplicando').disabled).toBe(true);
    expect(button('Limpiar').disabled).toBe(true);
    expect(button('Limpiar GitHub').disabled).toBe(true);
    expect(button('Cerrar ajustes').disabled).toBe(false);
    await waitFor(() =>
      expect(message()).toBe('LLM activado. La llave queda oculta en runtime local.'),
    );
    expect(button('Aplicar / cargar').disabled).toBe(false);
    expect([field('API Key').value, field('Token GitHub release').value]).toEqual(['', '']);
    expect(seen.llm.at(-1)).toMatchObject({ provider: 'local', hasApiKey: true });
    expect(seen.release.at(-1)).toMatchObject({ hasToken: true });
    expect(relay.items.get('llmApiKey')).toBe('sk-new');
    expect(relay.items.get('githubReleaseToken')).toBe('ghp-new');
    expect(JSON.stringify({ ...localStorage })).not.toMatch(/sk-new|ghp-new/);
    expect(document.body.innerHTML).not.toMatch(/sk-new|ghp-new/);
  });

  it('saving without a key says so', async () => {
    const { sheet, message } = open();
    fireEvent.submit(sheet.querySelector('form')!);
    await waitFor(() => expect(message()).toBe('Proveedor guardado sin llave.'));
  });

  it('Limpiar resets the provider fields and deletes the key; Limpiar GitHub the token', async () => {
    relay.items.set('llmApiKey', 'sk-old');
    relay.items.set('githubReleaseToken', 'ghp-old');
    localStorage.setItem(LOCAL_KEYS.llmRuntime, '{"provider":"mistral","model":"m","baseUrl":"b"}');
    const { sheet, seen, field, button, message } = open();
    await waitFor(() => expect(within(sheet).getByText('LLM activo')).toBeTruthy());
    fireEvent.input(field('API Key'), { target: { value: 'typed' } });
    fireEvent.click(button('Limpiar'));
    await waitFor(() => expect(message()).toBe('LLM local limpiado.'));
    expect([
      field('Proveedor').value,
      field('Modelo').value,
      field('Base URL opcional').value,
      field('API Key').value,
    ]).toEqual(['openai', '', '', '']);
    expect(within(sheet).getByText('LLM sin llave')).toBeTruthy();
    expect(seen.llm.at(-1)).toMatchObject({ provider: 'openai', hasApiKey: false });
    expect(relay.items.has('llmApiKey')).toBe(false);
    expect(within(sheet).getByText('Updater privado activo')).toBeTruthy();

    fireEvent.input(field('Token GitHub release'), { target: { value: 'typed' } });
    fireEvent.click(button('Limpiar GitHub'));
    await waitFor(() => expect(message()).toBe('Acceso GitHub privado limpiado.'));
    expect(field('Token GitHub release').value).toBe('');
    expect(within(sheet).getByText('Updater privado sin token').className).toBe('state-pill amber');
    expect(relay.items.has('githubReleaseToken')).toBe(false);
    expect(sessionStorage.getItem(SESSION_KEYS.githubReleaseToken)).toBeNull();
  });
});

// The keychain may refuse to forget: the dialog says so, as the value may
// come back at the next opening or start.
it.each([
  ['Limpiar', 'llmApiKey', 'LLM activo', 'LLM local limpiado; no se pudo borrar del llavero.'],
  [
    'Limpiar GitHub',
    'githubReleaseToken',
    'Updater privado activo',
    'Acceso GitHub privado limpiado; no se pudo borrar del llavero.',
  ],
])('%s says when the keychain kept the value', async (name, key, pill, said) => {
  relay.remove();
  relay = installFakeHost({
    answers: {
      [OWN_COMMANDS.deleteSessionSecret]: { error: 'session_secret_keychain_delete_failed' },
    },
  });
  relay.items.set(key, 'kept');
  const { sheet, button, message } = open();
  // The opening's refresh has copied the value into session storage.
  await waitFor(() => expect(within(sheet).getByText(pill)).toBeTruthy());
  fireEvent.click(button(name));
  await waitFor(() => expect(message()).toBe(said));
  expect(button('Aplicar / cargar').disabled).toBe(false);
  expect(sessionStorage.getItem(SESSION_KEYS[key as 'llmApiKey'])).toBeNull();
});

// A keychain daemon that never answers (a stuck unlock prompt) or answers
// with a broken envelope: every action still ends, says what it did, and
// the key is at hand for this session from session storage.
describe.each<[string, () => FakeHost, boolean]>([
  ['never answers', () => installFakeHost({ hold: true }), true],
  ['answers with a broken envelope', () => installFakeHost({ malformed: true }), false],
])('the settings dialog with a keychain that %s', (_case, install, holds) => {
  beforeEach(() => {
    vi.useFakeTimers();
    relay.remove();
    relay = install();
  });
  afterEach(() => vi.useRealTimers());
  const wait = (ms: number) =>
    act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });

  it.each<[string, (dialog: ReturnType<typeof open>) => void, string]>([
    [
      'Aplicar / cargar',
      ({ sheet, field }) => {
        fireEvent.input(field('API Key'), { target: { value: 'sk-new' } });
        fireEvent.submit(sheet.querySelector('form')!);
      },
      'LLM activado. La llave queda oculta en runtime local.',
    ],
    [
      'Limpiar',
      ({ button }) => fireEvent.click(button('Limpiar')),
      'LLM local limpiado; no se pudo borrar del llavero.',
    ],
    [
      'Limpiar GitHub',
      ({ button }) => fireEvent.click(button('Limpiar GitHub')),
      'Acceso GitHub privado limpiado; no se pudo borrar del llavero.',
    ],
  ])('%s ends busy with its message', async (_name, act_, said) => {
    const dialog = open();
    await wait(0);
    act_(dialog);
    await wait(0);
    if (holds) expect(dialog.button('Aplicando').disabled).toBe(true);
    await wait(KEYCHAIN_ANSWER_MS);
    expect(dialog.button('Aplicar / cargar').disabled).toBe(false);
    expect(dialog.message()).toBe(said);
  });

  it('keeps the applied key in session storage for this session', async () => {
    const { sheet, field, message } = open();
    await wait(0);
    fireEvent.input(field('API Key'), { target: { value: 'sk-new' } });
    fireEvent.submit(sheet.querySelector('form')!);
    await wait(KEYCHAIN_ANSWER_MS);
    expect(message()).toBe('LLM activado. La llave queda oculta en runtime local.');
    expect(sessionStorage.getItem(SESSION_KEYS.llmApiKey)).toBe('sk-new');
    expect(within(sheet).getByText('LLM activo')).toBeTruthy();
  });
});

// The opening's refresh asks the keychain; the user acts before it answers.
// The value it then reads is older than what the user just did and must
// not land in session storage (where the chat and the updater read it).
describe('an action during the opening refresh wins', () => {
  it.each<[string, string, (dialog: ReturnType<typeof open>) => void, string | null]>([
    ['Limpiar', 'llmApiKey', ({ button }) => fireEvent.click(button('Limpiar')), null],
    [
      'Limpiar GitHub',
      'githubReleaseToken',
      ({ button }) => fireEvent.click(button('Limpiar GitHub')),
      null,
    ],
    [
      'Aplicar / cargar with a new key',
      'llmApiKey',
      ({ sheet, field }) => {
        fireEvent.input(field('API Key'), { target: { value: 'sk-new' } });
        fireEvent.submit(sheet.querySelector('form')!);
      },
      'sk-new',
    ],
  ])('%s', async (_name, key, userAction, expected) => {
    relay.remove();
    relay = installFakeHost({ hold: true });
    relay.items.set(key, 'old-value');
    const dialog = open();
    userAction(dialog);
    relay.release();
    await waitFor(() => expect(dialog.button('Aplicar / cargar').disabled).toBe(false));
    expect(sessionStorage.getItem(SESSION_KEYS[key as 'llmApiKey'])).toBe(expected);
    expect(relay.items.get(key) ?? null).toBe(expected);
  });
});

// One conversation in "Chat Principal", typed with the real keyboard, as it
// moves through the three sources of an answer: the local rules (no
// backend), the platform backend once the operator has signed in on
// Welcome, and the model provider whose key is typed into the settings
// sheet while the backend is down. Every answer carries the label of where
// it came from. In between, the backend holds the first answer of a new chat
// while the operator types the next message: when it lands and the thread
// replaces the greeting, the draft is still in the composer, the composer
// has the focus, and the keys typed next land in it.

import { expect, test } from '@playwright/test';
import { startStandInBackend, type StandInBackend } from '../e2e/stand-in-backend';
import type { StandInAuth } from '../e2e/stand-in-auth';
import { AppWindow } from './app-window';
import {
  chatStrip,
  entries,
  focused,
  greetingComposer,
  hasFocus,
  openModule,
  threadComposer,
  waitForEntries,
} from './chat-window';
import { heldAnswer, startHeldBackend, type HeldBackend } from './held-backend';
import { clearKeyring, keyringValue } from './keyring';
import { byRole, localStorageOf, waitForText } from './read';
import { typeInto, valueOf, waitForValue } from './typed-value';
import { startAuthGranting, signIn } from './welcome-sign-in';

const TOKEN = 'tok-journey-chat-51d2';
const KEY = 'sk-journey-chat-8e4b';
const TURNS = '/v1/turns';
const PLAN_TEXT =
  'Puedo convertirlo en plan operativo: meta, responsable, horario, evidencia esperada, reporte y decisión del supervisor. Para mañana sugiero priorizar remisión pendiente, SKUs bloqueados y recuperación de cotización.';

const liveAnswer = (body: string) => ({
  status: 200,
  body: {
    mode: 'live',
    value: {
      message: { body },
      trace: { source_health: { state: 'live', as_of: new Date().toISOString() } },
    },
  },
});

let app: AppWindow;
let backend: HeldBackend;
let auth: StandInAuth;
let provider: StandInBackend;
test.beforeEach(async () => {
  // A value left by an earlier journey (a backend address, a key) would be
  // restored at start and change where the first answer comes from.
  await clearKeyring();
  backend = await startHeldBackend();
  auth = await startAuthGranting(TOKEN);
  provider = await startStandInBackend();
  app = await AppWindow.open();
});
test.afterEach(async () => {
  await app.close();
  await Promise.all([backend.close(), auth.close(), provider.close()]);
  await clearKeyring();
});

test('a chat answered by the local rules, the backend and the model provider, each labelled; a draft typed while an answer is held stays, with the focus', async () => {
  // 1. No backend: the local rules answer, and the strip says it is the sample day.
  await openModule(app, 'Chat Principal');
  const greeting = await greetingComposer(app);
  await app.click(greeting);
  await typeInto(app, greeting, 'plan de manana');
  await app.click(await byRole(app, 'button', 'Enviar a Tavimek'));
  await waitForEntries(app, [
    ['PELKO', 'plan de manana'],
    ['PLAN DE TRABAJO', PLAN_TEXT],
  ]);
  await waitForText(await chatStrip(app), /^FIXTURE · NO LIVE/);
  expect(await valueOf(await threadComposer(app))).toBe('');

  // 2. Signed in: the backend answers, labelled live, with the token the sign-in got.
  await signIn(app, backend.url, auth);
  await openModule(app, 'Chat Principal');
  expect(await entries(app)).toHaveLength(2);
  backend.answer = (request) =>
    request.path === TURNS ? liveAnswer('Ruta 7 en ventana, sin bloqueos.') : { status: 404 };
  const thread = await threadComposer(app);
  await app.click(thread);
  await typeInto(app, thread, 'estado de la ruta 7');
  await app.press('Return');
  await waitForEntries(app, [
    ['PELKO', 'plan de manana'],
    ['PLAN DE TRABAJO', PLAN_TEXT],
    ['PELKO', 'estado de la ruta 7'],
    ['TAVIMEK · LIVE', 'Ruta 7 en ventana, sin bloqueos.'],
  ]);
  await waitForText(await chatStrip(app), /^LIVE · LIVE/);
  const first = await backend.waitForRequests(TURNS, 1);
  expect(first.headers.authorization).toBe(`Bearer ${TOKEN}`);
  expect(JSON.parse(first.body)).toMatchObject({
    content: 'estado de la ruta 7',
    channel: 'desktop',
  });

  // 3. A new chat whose first answer the backend holds. Meanwhile the
  // operator replaces the sent text with the next message; the answer lands,
  // the greeting gives way to the thread, and the draft, the focus and the
  // keys typed right after are all still the operator's.
  await app.click(await byRole(app, 'button', 'Nuevo chat'));
  const held = heldAnswer();
  backend.answer = (request) => (request.path === TURNS ? held.answer : { status: 404 });
  const fresh = await greetingComposer(app);
  await app.click(fresh);
  await typeInto(app, fresh, 'riesgos de hoy', 'riesgos de hoy');
  await app.click(await byRole(app, 'button', 'Enviar a Tavimek'));
  await backend.waitForRequests(TURNS, 2);
  // Pending: nothing shown yet, the sent text still in the composer.
  await waitForText(await chatStrip(app), /PENDING/);
  expect(await entries(app)).toEqual([]);
  expect(await valueOf(fresh)).toBe('riesgos de hoy');
  await app.click(fresh);
  await app.press('ctrl+a');
  await typeInto(app, fresh, 'cierre de turno', 'cierre de turno');
  held.release(liveAnswer('Dos riesgos abiertos: remisión y SKUs.'));
  await waitForEntries(app, [
    ['PELKO', 'riesgos de hoy'],
    ['TAVIMEK · LIVE', 'Dos riesgos abiertos: remisión y SKUs.'],
  ]);
  const line = await threadComposer(app);
  expect(await valueOf(line)).toBe('cierre de turno');
  expect(await hasFocus(app, line), `focus is on ${await focused(app)}`).toBe(true);
  await typeInto(app, line, ' y firma', 'cierre de turno y firma');

  // 4. Backend down, a provider key typed into the settings sheet: the
  // provider answers, labelled with its name; the key is in the keyring only.
  backend.answer = (request) =>
    request.path === TURNS ? { status: 503, body: { error: 'backend_down' } } : { status: 404 };
  provider.answer = () => ({
    status: 200,
    body: { choices: [{ message: { role: 'assistant', content: 'Cierre listo para firma.' } }] },
  });
  await app.click(await byRole(app, 'button', 'Ajustes'));
  const sheet = await byRole(app, 'complementary', 'Ajustes Tavimek');
  const keyField = await byRole(app, 'textbox', /^API Key\b/, sheet);
  await app.click(keyField);
  await typeInto(app, keyField, KEY);
  const baseField = await byRole(app, 'textbox', /^Base URL opcional\b/, sheet);
  await app.click(baseField);
  await typeInto(app, baseField, `${provider.url}/v1`);
  await app.click(await byRole(app, 'button', 'Aplicar / cargar', sheet));
  await waitForText(
    await byRole(app, 'status', undefined, sheet),
    'LLM activado. La llave queda oculta en runtime local.',
  );
  await waitForValue(keyField, '');
  expect(await keyringValue('llmApiKey')).toBe(KEY);
  await app.click(await byRole(app, 'button', 'Cerrar ajustes', sheet));

  await app.click(line);
  await app.press('ctrl+a');
  await typeInto(app, line, 'informe de cierre', 'informe de cierre');
  await app.press('Return');
  await waitForEntries(app, [
    ['PELKO', 'riesgos de hoy'],
    ['TAVIMEK · LIVE', 'Dos riesgos abiertos: remisión y SKUs.'],
    ['PELKO', 'informe de cierre'],
    ['TAVIMEK · LLM OPENAI', 'Cierre listo para firma.'],
  ]);
  expect(provider.requests).toHaveLength(1);
  expect(provider.requests[0]!.path).toBe('/v1/chat/completions');
  expect(provider.requests[0]!.headers.authorization).toBe(`Bearer ${KEY}`);
  expect(backend.requests.filter((request) => request.path === TURNS)).toHaveLength(3);

  // Neither the token nor the key was written to local storage.
  const stored = JSON.stringify(await localStorageOf(app));
  expect(stored).not.toContain(KEY);
  expect(stored).not.toContain(TOKEN);
});

// The command center in Chromium against the built page: whole conversations
// answered by the local rules, by a loopback stand-in for the platform
// backend, and by a loopback stand-in for an OpenAI-compatible provider set
// up in the settings dialog; the starter prompts, quick actions, history
// drawer and the paused runtime. The page learns the backend's address from
// session storage, as it does after a sign-in.

import { SESSION_KEYS } from '../src/storage/keys';
import type { Page } from '@playwright/test';
import { expect, test as base } from './fixtures';
import { startStandInBackend, type StandInBackend } from './stand-in-backend';
import { toneOf } from './tones';

const test = base.extend<{ backend: StandInBackend; provider: StandInBackend }>({
  backend: async ({}, use) => {
    const backend = await startStandInBackend();
    await use(backend);
    await backend.close();
  },
  // Any OpenAI-compatible provider: the same recording loopback server.
  provider: async ({}, use) => {
    const provider = await startStandInBackend();
    await use(provider);
    await provider.close();
  },
});

const KEY = 'sk-e2e-7f3a9c';
const PLAN_TEXT =
  'Puedo convertirlo en plan operativo: meta, responsable, horario, evidencia esperada, reporte y decisión del supervisor. Para mañana sugiero priorizar remisión pendiente, SKUs bloqueados y recuperación de cotización.';
const COORDINATION_TEXT =
  'Entendido, Pelko. Lo puedo bajar a acciones, responsables y evidencia verificable. Dime si quieres verlo como plan, insight ejecutivo, alerta o reporte para firma.';

const chat = (page: Page) => page.getByRole('main', { name: 'Lienzo de contenido Tavimek' });
const bigComposer = (page: Page) => page.getByLabel('Cuéntale a Tavimek lo que quieres lograr');
const lineComposer = (page: Page) => page.getByLabel('Pregúntale a Tavimek');
const send = (page: Page) => page.getByRole('button', { name: 'Enviar a Tavimek' });
const entries = (page: Page) =>
  page.getByRole('list', { name: 'Conversación' }).locator('.chat-turn');
const strip = (page: Page) =>
  page.getByRole('complementary', { name: 'Chat · fuente source health' });
const pill = (page: Page) => strip(page).locator('.state-pill');

async function expectEntries(page: Page, expected: [string, string, string][]) {
  await expect(entries(page)).toHaveCount(expected.length);
  const seen = await entries(page).evaluateAll((items) =>
    items.map((item) => [
      (item as HTMLElement).dataset.author ?? '',
      item.querySelector('.chat-turn-context')?.textContent ?? '',
      item.querySelector('.chat-turn-text')?.textContent ?? '',
    ]),
  );
  expect(seen).toEqual(expected);
}

/** The address of a backend that was just stopped: every request to it fails. */
async function stoppedBackend(): Promise<string> {
  const backend = await startStandInBackend();
  await backend.close();
  return backend.url;
}

async function useBackend(page: Page, url: string) {
  await page.addInitScript(({ key, value }) => sessionStorage.setItem(key, value), {
    key: SESSION_KEYS.backendUrl,
    value: url,
  });
}

async function expectNoKeyStored(page: Page) {
  const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }));
  expect(stored).not.toContain(KEY);
}

async function configureProvider(page: Page, baseUrl: string) {
  await page.getByRole('button', { name: 'Ajustes' }).click();
  const sheet = page.getByRole('complementary', { name: 'Ajustes Tavimek' });
  await sheet.getByLabel('API Key', { exact: true }).fill(KEY);
  await sheet.getByLabel('Base URL opcional').fill(baseUrl);
  await expectNoKeyStored(page);
  await sheet.getByRole('button', { name: 'Aplicar / cargar' }).click();
  await expect(sheet.getByRole('status')).toHaveText(
    'LLM activado. La llave queda oculta en runtime local.',
  );
  await expect(sheet.getByLabel('API Key', { exact: true })).toHaveValue('');
  await sheet.getByRole('button', { name: 'Cerrar ajustes' }).click();
  await expectNoKeyStored(page);
}

async function ask(page: Page, text: string) {
  const composer = (await entries(page).count()) === 0 ? bigComposer(page) : lineComposer(page);
  await composer.fill(text);
  await send(page).click();
}

test('a conversation without a backend is answered by the local rules', async ({ page }) => {
  const requested: string[] = [];
  page.on('request', (request) => requested.push(request.url()));
  await page.goto('/#chat-principal');
  const origin = new URL(page.url()).origin;
  await expect(chat(page).getByRole('heading', { level: 1 })).toHaveText(
    'Hola Pelko, ¿qué coordinamos hoy?',
  );

  // A starter prompt only replaces the draft.
  await bigComposer(page).fill('texto previo');
  await page.getByRole('button', { name: 'Baja esto a plan de trabajo' }).click();
  await expect(bigComposer(page)).toHaveValue('Baja esto a plan de trabajo');
  await expect(entries(page)).toHaveCount(0);

  // Return in the text area is a line break, not a submission.
  await bigComposer(page).press('End');
  await bigComposer(page).press('Enter');
  await bigComposer(page).pressSequentially('para mañana');
  await expect(bigComposer(page)).toHaveValue('Baja esto a plan de trabajo\npara mañana');
  await expect(entries(page)).toHaveCount(0);

  await send(page).click();
  await expectEntries(page, [
    ['user', 'Pelko', 'Baja esto a plan de trabajo\npara mañana'],
    ['tavimek', 'Plan de trabajo', PLAN_TEXT],
  ]);
  await expect(chat(page).getByRole('heading', { level: 1 })).toHaveText('Tavimek');
  await expect(lineComposer(page)).toHaveValue('');
  await expect(pill(page)).toHaveText('FIXTURE · NO LIVE');
  await expect(strip(page).locator('.source-health-detail')).toHaveText('fixture');

  // Typed markup is shown as text; a quick action is plain text sent with Return.
  await ask(page, '<img src=x onerror="document.title=\'hit\'">');
  await expect(entries(page)).toHaveCount(4);
  await expect(entries(page).nth(2).locator('.chat-turn-text')).toHaveText(
    '<img src=x onerror="document.title=\'hit\'">',
  );
  await page.getByRole('button', { name: '/rewind' }).click();
  await expect(lineComposer(page)).toHaveValue('/rewind');
  await lineComposer(page).press('Enter');
  await expect(entries(page)).toHaveCount(6);
  await expect(entries(page).nth(4).locator('.chat-turn-text')).toHaveText('/rewind');
  await expect(entries(page).nth(5).locator('.chat-turn-text')).toHaveText(COORDINATION_TEXT);
  await expect(chat(page).locator('img')).toHaveCount(0);
  await expect(page).toHaveTitle('Tavimek Desktop Shell P0');

  // The conversation survives a visit to another module, and "Nuevo chat" empties it.
  await page.getByRole('button', { name: 'Workspace', exact: true }).click();
  await page.getByRole('button', { name: 'Chat Principal', exact: true }).click();
  await expect(entries(page)).toHaveCount(6);
  await page.getByRole('button', { name: 'Nuevo chat' }).click();
  await expect(entries(page)).toHaveCount(0);
  await expect(bigComposer(page)).toHaveValue('');
  expect(requested.filter((url) => !url.startsWith(`${origin}/`))).toEqual([]);
});

test('the history drawer searches the sample conversations', async ({ page }) => {
  await page.goto('/#chat-principal');
  await page.getByRole('button', { name: 'Historial' }).click();
  const drawer = page.getByRole('complementary', { name: 'Historial de chats' });
  const rows = drawer.locator('.chat-history-row');
  await expect(rows).toHaveCount(3);
  const search = drawer.getByLabel('Buscar en tus chats');
  await search.fill('FiElD');
  await expect(rows.locator('.chat-history-title')).toHaveText([
    'Choferes fuera de ventana y check-in pendiente',
    'AgentAccessGrant para reportes dirección',
  ]);
  await expect(rows.first()).toHaveClass(/active/);
  await search.fill('grant');
  await expect(rows.locator('.chat-history-title')).toHaveText([
    'AgentAccessGrant para reportes dirección',
  ]);
  await expect(rows.first()).toHaveClass(/active/);
  await search.fill('zzz');
  await expect(drawer.getByText('Sin coincidencias en snapshot.')).toBeVisible();
  await search.fill('grant');
  await rows.first().click();
  await expect(drawer).toHaveCount(0);
  await expect(bigComposer(page)).toHaveValue(
    'Prepara un AgentAccessGrant de lectura para Workspace, Bitácora y Field Core.',
  );
  await expect(entries(page)).toHaveCount(0);
});

test('while paused nothing is sent, but prompts still fill the draft', async ({ page }) => {
  await page.goto('/#chat-principal');
  await bigComposer(page).fill('riesgo');
  await page.getByRole('button', { name: 'PARAR' }).click();
  await expect(bigComposer(page)).toBeDisabled();
  await expect(bigComposer(page)).toHaveAttribute('placeholder', 'Runtime pausado por owner...');
  await expect(send(page)).toBeDisabled();
  await page.getByRole('button', { name: 'Analiza riesgos del día' }).click();
  await expect(bigComposer(page)).toHaveValue('Analiza riesgos del día');
  await expect(entries(page)).toHaveCount(0);
  await page.getByRole('button', { name: 'REANUDAR' }).click();
  await send(page).click();
  await expect(entries(page)).toHaveCount(2);
  await expect(entries(page).nth(1).locator('.chat-turn-context')).toHaveText('Riesgos');
});

test.describe('with a backend', () => {
  const answer = (value: unknown, mode = 'live') => ({ status: 200, body: { mode, value } });
  const at = '2026-06-09T18:30:00.000Z';

  for (const [name, reply, context, pillText, tone] of [
    [
      'live',
      answer({
        message: { body: 'Respuesta <b>viva</b>.' },
        trace: { source_health: { state: 'live', as_of: at } },
      }),
      'Tavimek · LIVE',
      'LIVE · LIVE',
      'green',
    ],
    [
      'snapshot',
      answer(
        {
          message: {
            body: 'Respuesta <b>viva</b>.',
            source_health: { state: 'snapshot', as_of: at },
          },
        },
        'snapshot',
      ),
      'Tavimek · NO LIVE',
      'SNAPSHOT · NO LIVE',
      'cyan',
    ],
    [
      'fallback_debt',
      answer({
        message: { body: 'Respuesta <b>viva</b>.' },
        trace: { fallback_debt: true, source_health: { state: 'live', as_of: at } },
      }),
      'Tavimek · fallback honesto',
      'LIVE · LIVE',
      'green',
    ],
  ] as const) {
    test(`answering ${name}, labelled "${context}"`, async ({ page, backend }) => {
      backend.answer = (request) =>
        request.path === '/v1/turns' ? reply : { status: 200, body: { roles: [] } };
      await useBackend(page, backend.url);
      await page.goto('/#chat-principal');
      await ask(page, '  plan de mañana ');
      await expectEntries(page, [
        ['user', 'Pelko', 'plan de mañana'],
        ['tavimek', context, 'Respuesta <b>viva</b>.'],
      ]);
      await expect(pill(page)).toHaveText(pillText);
      await expect.poll(() => toneOf(pill(page))).toBe(tone);
      const turns = backend.requests.filter((request) => request.path === '/v1/turns');
      expect(turns).toHaveLength(1);
      expect(turns[0]!.method).toBe('POST');
      expect(turns[0]!.headers['content-type']).toBe('application/json');
      const record = JSON.parse(turns[0]!.body);
      expect(record).toMatchObject({ content: 'plan de mañana', channel: 'desktop' });
      expect(record.idempotency_key).toBe(`${record.tenant_id}:desktop:${record.id}`);
    });
  }

  test('a backend that is down and no key: the local answer with an error status', async ({
    page,
  }) => {
    await useBackend(page, await stoppedBackend());
    await page.goto('/#chat-principal');
    await ask(page, 'hola');
    await expectEntries(page, [
      ['user', 'Pelko', 'hola'],
      ['tavimek', 'Coordinación', COORDINATION_TEXT],
    ]);
    await expect(pill(page)).toHaveText('FIXTURE · NO LIVE');
    await expect.poll(() => toneOf(pill(page))).toBe('red');
    await expect(strip(page).locator('.source-health-detail')).toHaveText('error');
  });
});

test.describe('with a model provider set up in the dialog and the backend down', () => {
  test.beforeEach(async ({ page }) => {
    await useBackend(page, await stoppedBackend());
  });

  test('the provider answers, with only its two headers', async ({ page, provider }) => {
    provider.answer = () => ({
      status: 200,
      body: { choices: [{ message: { role: 'assistant', content: '  Hecho <i>ya</i>. \n' } }] },
    });
    await page.goto('/#chat-principal');
    await configureProvider(page, `${provider.url}/v1/`);
    await expect(page.getByRole('region', { name: 'Estado operativo' })).toContainText(
      'LLM openai cargado',
    );
    await ask(page, 'informe de la alerta');
    await expectEntries(page, [
      ['user', 'Pelko', 'informe de la alerta'],
      ['tavimek', 'Tavimek · LLM openai', 'Hecho <i>ya</i>.'],
    ]);
    await expect(pill(page)).toHaveText('FIXTURE · NO LIVE');
    await expect(strip(page).locator('.source-health-detail')).toHaveText('llm:openai');
    expect(provider.requests).toHaveLength(1);
    const [request] = provider.requests;
    expect(request!.path).toBe('/v1/chat/completions');
    expect(request!.headers.authorization).toBe(`Bearer ${KEY}`);
    // The preflight names every header the page set beyond the safe ones.
    expect(provider.preflights[0]!.headers['access-control-request-headers']).toBe(
      'authorization,content-type',
    );
    const body = JSON.parse(request!.body);
    expect(Object.keys(body)).toEqual(['messages', 'model', 'temperature']);
    expect(body.model).toBe('gpt-4.1-mini');
    expect(body.messages[1]).toEqual({ role: 'user', content: 'informe de la alerta' });
    await expectNoKeyStored(page);
    expect(await page.content()).not.toContain(KEY);
  });

  for (const [name, reply, code] of [
    ['status 401', { status: 401, body: { error: 'invalid_api_key' } }, 'llm_openai_status_401'],
    [
      'an empty answer',
      { status: 200, body: { choices: [{ message: { content: '   ' } }] } },
      'llm_openai_empty_response',
    ],
  ] as const) {
    test(`a provider failing with ${name} ends as the local answer naming ${code}`, async ({
      page,
      provider,
    }) => {
      provider.answer = () => reply;
      await page.goto('/#chat-principal');
      await configureProvider(page, `${provider.url}/v1`);
      await ask(page, 'hola');
      await expectEntries(page, [
        ['user', 'Pelko', 'hola'],
        [
          'tavimek',
          'Tavimek · LLM openai con error',
          `${COORDINATION_TEXT} Intenté usar el LLM configurado, pero falló: ${code}.`,
        ],
      ]);
      await expect.poll(() => toneOf(pill(page))).toBe('red');
      await expect(strip(page).locator('.source-health-detail')).toHaveText('llm_error');
      await expectNoKeyStored(page);
    });
  }
});

test('the chat keeps its dark surface in both themes; the settings sheet follows the theme', async ({
  page,
}) => {
  await page.goto('/#chat-principal');
  const surface = page.locator('.welcome-surface');
  await expect(surface).toHaveCSS('background-color', 'rgb(11, 22, 34)');
  await page.getByRole('button', { name: 'Cambiar tema', exact: true }).click();
  await expect(surface).toHaveCSS('background-color', 'rgb(11, 22, 34)');
  await page.getByRole('button', { name: 'Ajustes' }).click();
  const sheet = page.getByRole('complementary', { name: 'Ajustes Tavimek' });
  await expect(sheet).toHaveCSS('background-color', 'rgb(17, 25, 37)');
  await sheet.getByRole('button', { name: 'Cerrar ajustes' }).click();
  await page.getByRole('button', { name: 'Cambiar tema', exact: true }).click();
  await page.getByRole('button', { name: 'Ajustes' }).click();
  await expect(sheet).toHaveCSS('background-color', 'rgb(255, 255, 255)');
});

// An address in a chat answer. The page renders every answer as plain text
// (never as markup), and nothing in it turns an address into a link: the
// backend's answer shows its address, and even an <a> element it sends,
// literally, and a click on them with the real pointer opens nothing and
// leaves the window on the app with the chat shown.
//
// "Opens nothing" is read from the system opener's log (a fake xdg-open
// first on the app's PATH), after a barrier: the page offers no link of its
// own, so the journey puts one plain link into the window and clicks it
// after the answer. The opener's log must then hold exactly that link's
// address: the host hands real clicks on links to the opener, and nothing
// the answer showed reached it before.

import { expect, test } from '@playwright/test';
import { By, type WebElement } from 'selenium-webdriver';
import type { StandInAuth } from '../e2e/stand-in-auth';
import { AppWindow } from './app-window';
import {
  conversation,
  entries,
  greetingComposer,
  openModule,
  threadComposer,
  waitForEntries,
} from './chat-window';
import { installFakeOpener, type FakeOpener } from './fake-opener';
import { startHeldBackend, type HeldBackend } from './held-backend';
import { clearKeyring } from './keyring';
import { allByRole, byRole, eventually } from './read';
import { typeInto } from './typed-value';
import { startAuthGranting, signIn } from './welcome-sign-in';

const ADDRESS = 'https://ops.example.test/rutas/7?dia=hoy';
const MARKUP = '<a href="https://ops.example.test/otra">abrir guía</a>';
const BARRIER = 'https://barrier.example.test/listo';

let opener: FakeOpener;
let backend: HeldBackend;
let auth: StandInAuth;
let app: AppWindow;
test.beforeEach(async () => {
  await clearKeyring();
  opener = installFakeOpener();
  backend = await startHeldBackend();
  auth = await startAuthGranting('tok-journey-link-0a9e');
  app = await AppWindow.open({ env: opener.env });
});
test.afterEach(async () => {
  await app.close();
  await Promise.all([backend.close(), auth.close()]);
  opener.remove();
  await clearKeyring();
});

test('an address in a chat answer is shown as text; clicking it opens nothing and the chat stays', async () => {
  await signIn(app, backend.url, auth);
  backend.answer = (request) =>
    request.path === '/v1/turns'
      ? {
          status: 200,
          body: {
            mode: 'live',
            value: {
              message: { body: `${ADDRESS} ${MARKUP}` },
              trace: { source_health: { state: 'live', as_of: new Date().toISOString() } },
            },
          },
        }
      : { status: 404 };

  await openModule(app, 'Chat Principal');
  const composer = await greetingComposer(app);
  await app.click(composer);
  await typeInto(app, composer, 'liga de la ruta 7');
  await app.click(await byRole(app, 'button', 'Enviar a Tavimek'));
  await waitForEntries(app, [
    ['PELKO', 'liga de la ruta 7'],
    ['TAVIMEK · LIVE', `${ADDRESS} ${MARKUP}`],
  ]);
  const thread = await byRole(app, 'region', 'Chat individual con Tavimek');
  expect(await allByRole(app, 'link', undefined, thread)).toHaveLength(0);

  // The answer's text, address and markup included, under the real pointer.
  const texts = await (await conversation(app)).findElements(By.css('li p'));
  const answer = texts[texts.length - 1];
  if (!answer) throw new Error('no answer shown');
  expect(await answer.getText()).toBe(`${ADDRESS} ${MARKUP}`);
  await app.click(answer);

  // The barrier: a plain link the journey puts into the window, clicked for real.
  const barrier = await app.driver.executeScript<WebElement>(
    `const link = document.createElement('a');
     link.href = arguments[0];
     link.textContent = 'barrera';
     link.style.cssText = 'position:fixed;left:12px;bottom:12px;z-index:2147483647;padding:12px;background:#fff;color:#000';
     document.body.append(link);
     return link;`,
    BARRIER,
  );
  await app.click(barrier);
  const opened = await eventually(async () => {
    const lines = opener.opened();
    return lines.includes(BARRIER) ? lines : undefined;
  });
  expect(opened).toEqual([BARRIER]);

  // The window never left the app, and the conversation is still on screen.
  expect(await app.driver.getCurrentUrl()).toBe('tavimek://localhost/#chat-principal');
  expect(await entries(app)).toEqual([
    ['PELKO', 'liga de la ruta 7'],
    ['TAVIMEK · LIVE', `${ADDRESS} ${MARKUP}`],
  ]);
  await threadComposer(app);
});

// Connecting the app to a backend the way an operator does: on Welcome,
// the access form is filled in with the keyboard (Backend, Auth URL, Public
// key, Email, Password) and "Entrar" is clicked; the loopback auth service
// hands out the token, and from then on the page sends its requests to the
// backend with it. Nothing is put into the page's storage from outside.

import { startStandInAuth, TOKEN_PATH, type StandInAuth } from '../e2e/stand-in-auth';
import type { AppWindow } from './app-window';
import { openModule } from './chat-window';
import { byRole, waitForText } from './read';
import { typeInto } from './typed-value';

export const OWNER_EMAIL = 'owner@empresa.mx';
const PUBLIC_KEY = 'anon-journey-key';
const PASSWORD = 'pw-journey-4821';

/** A loopback auth service that signs anyone in with `token`. */
export async function startAuthGranting(token: string): Promise<StandInAuth> {
  const auth = await startStandInAuth();
  auth.answer = (request) =>
    request.path === TOKEN_PATH
      ? { status: 200, body: { access_token: token, token_type: 'bearer' } }
      : { status: 404 };
  return auth;
}

/** Signs in on Welcome against `backendUrl` and `auth`; ends on Welcome, connected. */
export async function signIn(app: AppWindow, backendUrl: string, auth: StandInAuth) {
  await openModule(app, 'Welcome');
  const welcome = await byRole(app, 'region', 'Welcome Activation Tavimek');
  const field = (label: string) => byRole(app, 'textbox', new RegExp(`^${label} `), welcome);
  // Backend, Auth URL, Public key and Email follow each other in Tab order.
  await app.click(await field('Backend'));
  await typeInto(app, await field('Backend'), backendUrl);
  for (const [label, value] of [
    ['Auth URL', auth.url],
    ['Public key', PUBLIC_KEY],
    ['Email', OWNER_EMAIL],
  ] as const) {
    await app.press('Tab');
    await typeInto(app, await field(label), value);
  }
  await app.click(await field('Password'));
  await typeInto(app, await field('Password'), PASSWORD);
  await app.click(await byRole(app, 'button', 'Entrar', welcome));
  await waitForText(await byRole(app, 'status', undefined, welcome), `${OWNER_EMAIL} conectado`);
}

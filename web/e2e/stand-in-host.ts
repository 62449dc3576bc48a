// The desktop host's relay, played in the browser: installed before the
// page's scripts, it takes the page's bridge requests (DOM events carrying
// JSON text) and answers them later, never inside the dispatch, as the
// host's relay does. The three session-secret commands use a keychain map
// (readable as `window.keychain`); any command named in `answers` gets that
// answer; every other command answers null.
import type { Page } from '@playwright/test';
import { BRIDGE_EVENTS, OWN_COMMANDS } from '../src/bridge/contract';

export type StandInAnswer = { ok: true; value: unknown } | { ok: false; error: string };

declare global {
  interface Window {
    keychain: Record<string, string>;
  }
}

export async function installStandInHost(
  page: Page,
  {
    items = {},
    answers = {},
  }: { items?: Record<string, string>; answers?: Record<string, StandInAnswer> } = {},
) {
  await page.addInitScript(
    ({ initial, fixed, events, own }) => {
      window.keychain = { ...initial };
      document.addEventListener(events.request, (event) => {
        event.preventDefault();
        const { id, cmd, args } = JSON.parse((event as CustomEvent<string>).detail);
        let answer = fixed[cmd];
        if (!answer) {
          let value: string | null = null;
          if (cmd === own.getSessionSecret) value = window.keychain[args.key] ?? null;
          else if (cmd === own.setSessionSecret) window.keychain[args.key] = args.value;
          else if (cmd === own.deleteSessionSecret) delete window.keychain[args.key];
          answer = { ok: true, value };
        }
        setTimeout(() =>
          document.dispatchEvent(
            new CustomEvent(events.response, { detail: JSON.stringify({ id, ...answer }) }),
          ),
        );
      });
    },
    { initial: items, fixed: answers, events: BRIDGE_EVENTS, own: OWN_COMMANDS },
  );
}

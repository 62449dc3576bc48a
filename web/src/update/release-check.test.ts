// @vitest-environment node
// The release-listing fallback against a real loopback server, with Node's
// own fetch (happy-dom's is not a browser fetch). Without a host the
// updater step fails at once and the check goes to the listing.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  closedOrigin,
  startLoopback,
  stubBrowserStorage,
  type Loopback,
  type Reply,
} from '../testing/loopback';
import { checkForUpdates, MESSAGES, RELEASE_LISTING_TIMEOUT } from './update-flow';
import { loadUpdateState } from './update-state';

const LATEST = '/repos/tavimek/tavimek-desktop/releases/latest';

let listing: Loopback;
beforeAll(async () => {
  listing = await startLoopback();
});
afterAll(() => listing.close());
beforeEach(() => {
  stubBrowserStorage(new Map());
  vi.stubEnv('VITE_TAVIMEK_RELEASE_API', listing.origin);
  listing.seen.length = 0;
});
afterEach(() => {
  vi.unstubAllEnvs();
  vi.unstubAllGlobals();
});

describe('the release listing fallback', () => {
  it.each<[string, Reply, object]>([
    [
      'a newer release',
      { status: 200, json: { tag_name: 'torv2-v0.2.0' } },
      { installState: 'available', latestVersion: '0.2.0' },
    ],
    // Without a limit this check never ends and the card stays "checking".
    [
      'a listing that never answers',
      'stall',
      {
        installState: 'error',
        latestVersion: null,
        message: `Sin respuesta a tiempo del listado de releases de GitHub; intenta de nuevo. (${RELEASE_LISTING_TIMEOUT})`,
      },
    ],
    [
      'a private repository without a token (404)',
      { status: 404, json: { message: 'Not Found' } },
      { installState: 'error', message: MESSAGES.privateRepoHint },
    ],
    [
      'another status',
      { status: 503, raw: 'Service Unavailable' },
      { installState: 'error', message: 'github_release_status_503' },
    ],
    [
      'a body that is not JSON',
      { status: 200, raw: '<html>portal cautivo</html>', contentType: 'text/html' },
      {
        installState: 'error',
        message:
          'El listado de releases de GitHub no respondió con un release legible; intenta más tarde. (github_release_invalid_json)',
      },
    ],
  ])('stores the outcome of %s', async (_case, reply, expected) => {
    listing.replies.set(LATEST, reply);
    // A short limit only where the server stalls: an answer must never race it.
    const limits = reply === 'stall' ? { listingTimeoutMs: 100 } : {};
    const state = await checkForUpdates('0.1.7', limits);
    expect(state).toMatchObject({ currentVersion: '0.1.7', ...expected });
    expect(loadUpdateState()).toEqual(state);
    expect(listing.seen.map((request) => request.path)).toEqual([LATEST]);
  });

  // The engine's own words ("Failed to fetch", "Load failed") are not shown.
  it('says in Spanish that the listing could not be reached', async () => {
    vi.stubEnv('VITE_TAVIMEK_RELEASE_API', await closedOrigin());
    const state = await checkForUpdates('0.1.7');
    expect(state).toMatchObject({
      installState: 'error',
      message:
        'No se pudo conectar con el listado de releases de GitHub; revisa la conexión y la dirección. (github_release_unreachable)',
    });
    expect(loadUpdateState()).toEqual(state);
  });
});

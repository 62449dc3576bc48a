// @vitest-environment node
// The release-listing fallback against a real loopback server, with Node's
// own fetch (happy-dom's is not a browser fetch). Without a host the
// updater step fails at once and the check goes to the listing.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startLoopback, stubBrowserStorage, type Loopback, type Reply } from '../testing/loopback';
import { checkForUpdates, RELEASE_LISTING_TIMEOUT } from './update-flow';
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
      { installState: 'error', latestVersion: null, message: RELEASE_LISTING_TIMEOUT },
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
});

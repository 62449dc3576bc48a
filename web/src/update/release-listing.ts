// Where the releases are listed, and how a listed release reads as an
// update state. The addresses are deployment settings, set at build time;
// the defaults name the project's own repository on GitHub.
import { buildTimeText } from '../backend';
import { readSessionSecret } from '../storage';

export interface ReleaseListing {
  /** The code host's API address, without a trailing "/". */
  readonly api: string;
  readonly owner: string;
  readonly repo: string;
}

export const RELEASE_LISTING_DEFAULTS: ReleaseListing = Object.freeze({
  api: 'https://api.github.com',
  owner: 'tavimek',
  repo: 'tavimek-desktop',
});

const setting = (value: string | undefined, fallback: string) => buildTimeText(value) ?? fallback;

export function releaseListing(): ReleaseListing {
  return {
    api: setting(import.meta.env.VITE_TAVIMEK_RELEASE_API, RELEASE_LISTING_DEFAULTS.api).replace(
      /\/+$/,
      '',
    ),
    owner: setting(import.meta.env.VITE_TAVIMEK_RELEASE_OWNER, RELEASE_LISTING_DEFAULTS.owner),
    repo: setting(import.meta.env.VITE_TAVIMEK_RELEASE_REPO, RELEASE_LISTING_DEFAULTS.repo),
  };
}

/** The address of the newest release of the listing's repository. */
export function latestReleaseUrl(listing: ReleaseListing): string {
  const part = encodeURIComponent;
  return `${listing.api}/repos/${part(listing.owner)}/${part(listing.repo)}/releases/latest`;
}

/** Release tags are "torv2-v" + version; a tag without that prefix is the version. */
export const TAG_PREFIX = 'torv2-v';

export function versionOfTag(tag: string): string {
  return tag.startsWith(TAG_PREFIX) ? tag.slice(TAG_PREFIX.length) : tag;
}

/**
 * Headers for a release request: the Accept value, and the release token as
 * a bearer authorization when one is stored (host store first, then the
 * session copy).
 */
export async function releaseHeaders(accept: string): Promise<Record<string, string>> {
  const token = await readSessionSecret('githubReleaseToken');
  return token ? { accept, authorization: `Bearer ${token}` } : { accept };
}

import { describe, expect, it } from 'vitest';
import { failure } from './outcome';
import { toFailure } from './to-failure';

describe('toFailure', () => {
  // The bridge's old bare-string rejection and its Failure shape read alike.
  it.each<[string, unknown, ReturnType<typeof failure>]>([
    ['a bare code', 'bridge_timeout', failure('bridge_timeout')],
    ['a failure', failure('download_status', '404', 404), failure('download_status', '404', 404)],
    ['an Error of the page', new Error('chunk missing'), failure('fallback_code', 'chunk missing')],
    ['an empty text', '', failure('fallback_code')],
    ['nothing', undefined, failure('fallback_code')],
    ['a look-alike with a numeric code', { ok: false, code: 7 }, failure('fallback_code')],
  ])('%s', (_case, reason, expected) => {
    expect(toFailure(reason, 'fallback_code')).toEqual(expected);
  });
});

import { describe, expect, it } from 'vitest';
import { deepFreeze } from './freeze';

describe('deepFreeze', () => {
  it('freezes every object and list reachable, through lists and shared or cyclic links', () => {
    const shared = { tag: 'shared' };
    const tree: Record<string, unknown> = {
      list: [{ n: 1, inner: { deep: [shared] } }, 'text', 2, null],
      byKey: { a: shared },
    };
    tree.self = tree;
    deepFreeze(tree);
    const list = tree.list as [{ inner: { deep: object[] } }];
    for (const value of [
      tree,
      list,
      list[0],
      list[0].inner,
      list[0].inner.deep,
      shared,
      tree.byKey,
    ]) {
      expect(Object.isFrozen(value)).toBe(true);
    }
  });

  it.each([['text'], [3], [null], [undefined], [true]])('hands back %j as it is', (value) => {
    expect(deepFreeze(value)).toBe(value);
  });
});

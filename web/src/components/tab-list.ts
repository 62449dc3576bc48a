// Keyboard for a tab list: one Tab stop, arrows to move between the tabs.
//
// The list is reached with a single Tab, which lands on the selected tab (the
// others have tabindex -1); Left and Right move to the previous and next tab,
// wrapping round at the ends, and Home and End to the first and last. Moving
// selects at once (the tabs' views are already on the page and cheap to
// show), so focus and selection never part. Keys with Alt, Ctrl or Meta are
// left to the browser. Never throws.
import type { TargetedKeyboardEvent } from 'preact';

export type TabMove = 'previous' | 'next' | 'first' | 'last';

const MOVES: Readonly<Record<string, TabMove>> = {
  ArrowLeft: 'previous',
  ArrowRight: 'next',
  Home: 'first',
  End: 'last',
};

/** The move a key asks for; null for any other key. */
export function tabMoveOf(key: string): TabMove | null {
  return Object.hasOwn(MOVES, key) ? (MOVES[key] ?? null) : null;
}

/** The index a move leads to from `from` among `count` tabs. */
export function movedIndex(from: number, count: number, move: TabMove): number {
  switch (move) {
    case 'previous':
      return (from - 1 + count) % count;
    case 'next':
      return (from + 1) % count;
    case 'first':
      return 0;
    case 'last':
      return count - 1;
  }
}

/** The tabindex of a tab: only the selected one is a Tab stop. */
export function tabStop(selected: boolean): 0 | -1 {
  return selected ? 0 : -1;
}

/**
 * The keydown handler of a `role="tablist"` element whose `role="tab"`
 * children are drawn from `keys`, in order: it moves focus to the tab the key
 * asks for and selects that tab's key.
 */
export function tabListKeyDown<K>(
  keys: readonly K[],
  select: (key: K) => void,
): (event: TargetedKeyboardEvent<HTMLElement>) => void {
  return (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const move = tabMoveOf(event.key);
    if (!move) return;
    const tabs = [...event.currentTarget.querySelectorAll<HTMLElement>('[role="tab"]')];
    const from = tabs.findIndex((tab) => tab === event.target);
    if (from < 0 || tabs.length !== keys.length) return;
    event.preventDefault();
    const to = movedIndex(from, tabs.length, move);
    tabs[to]?.focus();
    select(keys[to] as K);
  };
}

import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it } from 'vitest';
import { tabListKeyDown, tabStop } from './tab-list';

const KEYS = ['uno', 'dos', 'tres'] as const;

function Tabs() {
  const [active, setActive] = useState<string>('dos');
  return (
    <div role="tablist" aria-label="vistas" onKeyDown={tabListKeyDown(KEYS, setActive)}>
      {KEYS.map((key) => (
        <button
          key={key}
          type="button"
          role="tab"
          aria-selected={key === active}
          tabIndex={tabStop(key === active)}
        >
          {key}
        </button>
      ))}
    </div>
  );
}

afterEach(cleanup);

const tab = (name: string) => screen.getByRole('tab', { name });
const selected = () => screen.getByRole('tab', { selected: true }).textContent;

describe('tabListKeyDown', () => {
  it.each([
    ['ArrowRight', 'dos', 'tres'],
    ['ArrowRight', 'tres', 'uno'], // wraps round at the end
    ['ArrowLeft', 'dos', 'uno'],
    ['ArrowLeft', 'uno', 'tres'], // and at the start
    ['Home', 'tres', 'uno'],
    ['End', 'uno', 'tres'],
  ])('%s from %s focuses and selects %s', (key, from, to) => {
    render(<Tabs />);
    tab(from).focus();
    expect(fireEvent.keyDown(tab(from), { key })).toBe(false);
    expect([document.activeElement?.textContent, selected()]).toEqual([to, to]);
    // Only the selected tab is a Tab stop.
    expect(KEYS.filter((key) => tab(key).tabIndex === 0)).toEqual([to]);
  });

  it.each([
    ['another key', { key: 'ArrowDown' }],
    ['an arrow with Alt (the browser back)', { key: 'ArrowLeft', altKey: true }],
    ['an arrow with Ctrl', { key: 'ArrowRight', ctrlKey: true }],
  ])('leaves %s to the browser', (_, init) => {
    render(<Tabs />);
    tab('dos').focus();
    expect(fireEvent.keyDown(tab('dos'), init)).toBe(true);
    expect([document.activeElement?.textContent, selected()]).toEqual(['dos', 'dos']);
  });
});

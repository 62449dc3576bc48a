import { describe, expect, it } from 'vitest';
import { isTabKey } from './tab-key';

describe('isTabKey', () => {
  it.each([
    ['Tab', { key: 'Tab', code: 'Tab' }, true],
    // X keyboards send Shift+Tab as ISO_Left_Tab, which WebKitGTK cannot name.
    ['Shift+Tab in the WebKitGTK window on X', { key: 'Unidentified', code: 'Tab' }, true],
    ['Tab from a layout with no code (synthetic input)', { key: 'Tab', code: '' }, true],
    ['another unnamed key', { key: 'Unidentified', code: 'KeyA' }, false],
    ['a letter', { key: 't', code: 'KeyT' }, false],
    ['Escape', { key: 'Escape', code: 'Escape' }, false],
  ])('%s: %j is Tab = %s', (_, event, expected) => {
    expect(isTabKey(event)).toBe(expected);
  });
});

// Whether a key event is the Tab key, with or without Shift.
//
// Read `key` or `code`, never `key` alone: in the WebKitGTK window on X,
// Shift+Tab arrives as the keysym ISO_Left_Tab, which WebKit reports as
// `key: "Unidentified"` with `code: "Tab"` and `shiftKey: true`. A check of
// `key === "Tab"` misses it, and focus walks out of an open overlay behind it.
// Every place the page reacts to Tab goes through here. Pure; never throws.

export function isTabKey(event: Pick<KeyboardEvent, 'key' | 'code'>): boolean {
  return event.key === 'Tab' || event.code === 'Tab';
}

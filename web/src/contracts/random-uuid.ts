// `randomUuid()`: a fresh version-4 UUID in lower case, for every id the page
// mints (turn records, local projects).
//
// `crypto.randomUUID` exists only in secure contexts, and a web view may
// offer it there and still refuse it; `crypto.getRandomValues` exists in
// every context, so the same form is built from sixteen random bytes when
// the ready-made one is missing or fails. Never throws while the web view
// has a cryptographic random source at all.

// Version nibble 4 in byte 6, variant bits 10 in byte 8 (RFC 9562, section 5.4).
function uuidFromBytes(bytes: Uint8Array): string {
  bytes[6] = (bytes[6]! & 0x0f) | 0x40;
  bytes[8] = (bytes[8]! & 0x3f) | 0x80;
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

export function randomUuid(): string {
  if (typeof crypto.randomUUID === 'function') {
    try {
      return crypto.randomUUID();
    } catch {
      // Refused outside a secure context: build it from random bytes below.
    }
  }
  return uuidFromBytes(crypto.getRandomValues(new Uint8Array(16)));
}

// The shared vocabulary of every contract: UUID and date-time strings,
// texts with a minimum length, numbers with ranges, and the field shapes
// "nullable, default null" and "list, default empty".
import * as v from 'valibot';
import { plainRecord } from './plain-object';

// Five groups of hex digits, either case; version and variant not checked.
const UUID_PATTERN = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export const UuidString = v.pipe(v.string(), v.regex(UUID_PATTERN, 'expected a UUID string'));

// UTC only: minutes required, seconds optional, then any fraction, then Z.
const DATE_TIME_PATTERN =
  /^(\d{4})-(\d{2})-(\d{2})T([01]\d|2[0-3]):([0-5]\d)(?::([0-5]\d)(?:\.\d+)?)?Z$/;

function daysInMonth(year: number, month: number): number {
  if (month === 2) {
    const leap = (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
    return leap ? 29 : 28;
  }
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

export function isDateTime(text: string): boolean {
  const match = DATE_TIME_PATTERN.exec(text);
  if (!match) return false;
  const year = Number(match[1]);
  const month = Number(match[2]);
  const day = Number(match[3]);
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

export const DateTime = v.pipe(
  v.string(),
  v.check(isDateTime, 'expected a UTC date-time ending in Z'),
);

/** A string of at least one character. */
export const Text1 = v.pipe(v.string(), v.minLength(1, 'expected at least 1 character'));

/** A JSON number: finite (records built in code could otherwise carry Infinity or NaN). */
export const FiniteNumber = v.pipe(v.number(), v.finite('expected a finite number'));

export const Integer = v.pipe(v.number(), v.integer('expected an integer'));
export const NonNegativeInteger = v.pipe(Integer, v.minValue(0, 'expected a value ≥ 0'));
export const PositiveInteger = v.pipe(Integer, v.minValue(1, 'expected a value > 0'));
export const NonNegativeNumber = v.pipe(FiniteNumber, v.minValue(0, 'expected a value ≥ 0'));

export function numberBetween(min: number, max: number) {
  return v.pipe(
    FiniteNumber,
    v.minValue(min, `expected a value ≥ ${min}`),
    v.maxValue(max, `expected a value ≤ ${max}`),
  );
}

/** Any JSON value (the key may also be absent). */
export const JsonValue = v.unknown();

/** An object with string keys and values of any JSON kind. */
export const JsonObject = plainRecord(v.unknown());

/** Nullable; an absent key becomes null. */
export function nullableField<const S extends v.GenericSchema>(schema: S) {
  return v.optional(v.nullable(schema), null);
}

/** A list; an absent key becomes a new empty list. */
export function listField<const S extends v.GenericSchema>(schema: S) {
  return v.optional(v.array(schema), () => []);
}

// An e-mail address: no leading dot and no two dots in a row; a local part
// of letters, digits, _ ' + - and dots that ends in a letter, digit, _, + or
// -; then domain labels (letters, digits, hyphens, not starting with a
// hyphen) each followed by a dot; then a top-level label of two or more
// letters. Letter case is ignored.
const EMAIL_PATTERN =
  /^(?!\.)(?!.*\.\.)[a-z0-9_'+.-]*[a-z0-9_+-]@(?:[a-z0-9][a-z0-9-]*\.)+[a-z]{2,}$/i;

export const Email = v.pipe(v.string(), v.regex(EMAIL_PATTERN, 'expected an e-mail address'));

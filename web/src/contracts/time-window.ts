// TimeWindow: a weekly window in which a field action is allowed: a day of
// the week (0 to 6) and a start and end written "HH:MM".
//
// Only the form of the times is checked (two digits, a colon, two digits);
// whether they name a real time of day is left to the server, which applies
// the windows.
import * as v from 'valibot';
import { Integer, numberBetween } from './primitives';

const CLOCK_TIME_PATTERN = /^[0-9]{2}:[0-9]{2}$/;

const ClockTime = v.pipe(v.string(), v.regex(CLOCK_TIME_PATTERN, 'expected a time as HH:MM'));

export const TimeWindow = v.object({
  dow: v.pipe(Integer, numberBetween(0, 6)),
  start: ClockTime,
  end: ClockTime,
});
export type TimeWindow = v.InferOutput<typeof TimeWindow>;

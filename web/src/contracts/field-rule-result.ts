// FieldRuleResult: the outcome of the server's geofence and time-window
// validation of a field event. Either part may be null (not evaluated); an
// empty object is a complete result with both parts null.
import * as v from 'valibot';
import { plainObject } from './plain-object';
import { NonNegativeInteger, PositiveInteger, nullableField } from './primitives';
import { TimeWindow } from './time-window';

export const FieldGeofenceResult = v.object({
  distance_m: NonNegativeInteger,
  radius_m: PositiveInteger,
  in_range: v.boolean(),
});
export type FieldGeofenceResult = v.InferOutput<typeof FieldGeofenceResult>;

export const FieldWindowResult = v.object({
  in_window: v.boolean(),
  // The key must be present: null says that no window matched.
  matched: v.nullable(TimeWindow),
});
export type FieldWindowResult = v.InferOutput<typeof FieldWindowResult>;

// Every key is optional, so arrays are refused explicitly (see plainObject).
export const FieldRuleResult = plainObject(
  v.object({
    geofence: nullableField(FieldGeofenceResult),
    window: nullableField(FieldWindowResult),
  }),
);
export type FieldRuleResult = v.InferOutput<typeof FieldRuleResult>;

// GeoLocation: a captured position with its accuracy and source health.
import * as v from 'valibot';
import { DateTime, NonNegativeNumber, nullableField, numberBetween } from './primitives';
import { SourceHealth } from './source-health';

export const GeoLocation = v.object({
  lat: numberBetween(-90, 90),
  lng: numberBetween(-180, 180),
  accuracy_m: nullableField(NonNegativeNumber),
  captured_at: DateTime,
  source_health: SourceHealth,
});
export type GeoLocation = v.InferOutput<typeof GeoLocation>;

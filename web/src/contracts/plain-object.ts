// `plainObject(schema)`: the object schema `schema`, refusing arrays first.
//
// Valibot's object and record schemas take any non-null object, arrays
// included: a record whose keys are all optional would turn `[]` into a
// valid record, and a map of texts would turn `["x"]` into {"0": "x"}. A JSON
// object is never an array, so the records that could be fooled this way
// are wrapped in this check.
import * as v from 'valibot';

function isPlainObject(input: unknown): boolean {
  return typeof input === 'object' && input !== null && !Array.isArray(input);
}

export function plainObject<const S extends v.GenericSchema<object>>(schema: S) {
  return v.pipe(v.custom<v.InferInput<S>>(isPlainObject, 'expected an object'), schema);
}

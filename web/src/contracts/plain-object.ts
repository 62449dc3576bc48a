// JSON-object shapes that Valibot's own schemas get wrong.
//
// `plainObject(schema)`: the object schema `schema`, refusing arrays first.
// Valibot's object and record schemas take any non-null object, arrays
// included: a record whose keys are all optional would turn `[]` into a
// valid record, and a map of texts would turn `["x"]` into {"0": "x"}. A JSON
// object is never an array, so the records that could be fooled this way
// are wrapped in this check.
//
// `plainRecord(value)`: a JSON object whose every member is checked against
// `value`, keeping every key. Valibot's record silently drops members named
// `__proto__`, `constructor` and `prototype`, yet those are ordinary names in
// data (an import column called "constructor", a payload the secret scan
// must see whole). The copy is built with defined properties, so a member
// named `__proto__` stays an own member and never sets the copy's prototype.
// A bad member is reported at its key; the values are otherwise passed on as
// the member schema outputs them.
import * as v from 'valibot';

function isPlainObject(input: unknown): boolean {
  return typeof input === 'object' && input !== null && !Array.isArray(input);
}

export function plainObject<const S extends v.GenericSchema<object>>(schema: S) {
  return v.pipe(v.custom<v.InferInput<S>>(isPlainObject, 'expected an object'), schema);
}

export function plainRecord<const S extends v.GenericSchema>(value: S) {
  return v.pipe(
    v.custom<Record<string, v.InferInput<S>>>(isPlainObject, 'expected an object'),
    v.rawTransform(({ dataset, config, addIssue }) => {
      const input = dataset.value;
      const output: Record<string, v.InferOutput<S>> = {};
      for (const key of Object.keys(input)) {
        const member: unknown = input[key];
        // The caller's settings (language, abort-early) apply to each member.
        const result = v.safeParse(value, member, config as v.Config<v.InferIssue<S>>);
        if (result.success) {
          Object.defineProperty(output, key, {
            value: result.output,
            enumerable: true,
            writable: true,
            configurable: true,
          });
          continue;
        }
        const at: v.ObjectPathItem = { type: 'object', origin: 'value', input, key, value: member };
        for (const issue of result.issues) {
          addIssue({
            message: issue.message,
            input: issue.input,
            received: issue.received,
            path: [at, ...(issue.path ?? [])],
          });
        }
      }
      return output;
    }),
  );
}

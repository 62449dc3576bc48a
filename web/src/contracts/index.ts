// The contracts: every record shape the platform exchanges, as validating
// schemas (Valibot), with the distinct identifier types and enumerations.
export * from './validation';
export * from './primitives';
export * from './ids';
export * from './enums';
export * from './source-health';
export * from './geo-location';
export * from './device-metadata';
export * from './scope';
export * from './policy';
export * from './outbox';

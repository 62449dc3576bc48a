// Adapter status: the record behind every module's status strip, the fixed
// statuses and endpoint catalogue, the display vocabulary and the strip.
export * from './fixed-health';
export * from './adapter-status';
export * from './endpoint-catalogue';
export * from './fixed-statuses';
export * from './vocabulary';
export * from './SourceStatusStrip';

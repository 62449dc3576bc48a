// Browser-side persistence: the storage key table, guarded store access,
// JSON settings, and the pilot tenants with the local projects.
export * from './keys';
export * from './browser-storage';
export * from './json-setting';
export * from './pilot-tenants';
export * from './session-secrets';

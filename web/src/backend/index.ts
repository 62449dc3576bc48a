// The platform backend as the page sees it: configuration, the request
// client, source health and mode rules, and the backend contract.
export * from './contract';
export * from './source-health';
export * from './config';
export * from './request';

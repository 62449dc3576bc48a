// The contracts: every record shape the platform exchanges, as validating
// schemas (Valibot), with the distinct identifier types and enumerations.
export * from './validation';
export * from './primitives';
export * from './random-uuid';
export * from './ids';
export * from './enums';
export * from './source-health';
export * from './geo-location';
export * from './device-metadata';
export * from './scope';
export * from './policy';
export * from './outbox';

// Event catalogue and core entities
export * from './event-catalogue';
export * from './plain-object';
export * from './tenant';
export * from './person';
export * from './membership';
export * from './area';
export * from './team';
export * from './position';
export * from './goal';
export * from './kpi';
export * from './checkpoint';
export * from './plan';
export * from './work-item';
export * from './work-item-execution-spec';
export * from './work-item-assignment';
export * from './work-item-event';
export * from './evidence-requirement';
export * from './evidence';
export * from './evidence-asset';
export * from './evidence-extraction';
export * from './sufficiency-check';
export * from './voice-capture';
export * from './time-window';
export * from './field-family';
export * from './registration-point';
export * from './shift';
export * from './shift-event';
export * from './field-rule-result';
export * from './field-event';

// Reviews, reports, approvals, HR; conversation and AI runtime
export * from './ziv-review';
export * from './dezuva-projection';
export * from './scenario';
export * from './ai-report-draft';
export * from './approval-request';
export * from './human-ratification';
export * from './evaluation-snapshot';
export * from './rh-dossier';
export * from './rh-case';
export * from './rh-case-event';
export * from './agent-participant';
export * from './conversation-profile';
export * from './thread';
export * from './message';
export * from './turn';
export * from './cascade-level';
export * from './dispatch-trace';
export * from './derived-action';
export * from './tenant-ai-config';
export * from './llm-provider-slot';
export * from './cell-run-trace';
export * from './ai-runtime-reports';

// Administration, access, activation; domain events
export * from './source-connection';
export * from './import-mapping';
export * from './audit-event';
export * from './agent-access-grant';
export * from './admin-console';
export * from './tenant-health-report';
export * from './locale';
export * from './legal';
export * from './rate-limit';
export * from './invitation';
export * from './device-enrollment';
export * from './user-session';
export * from './activation-payload';
export * from './activation-session';
export * from './context-document';
export * from './activation-recommendation';
export * from './domain-event';

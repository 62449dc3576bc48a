// Members named like the object machinery (`__proto__`, `constructor`,
// `prototype`) are ordinary names in data: every JSON-object and map field
// keeps them as own members, reports them at their own path, and the
// activation scan sees what sits under them.
import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { ActivationPayload } from './activation-payload';
import { ActivationRecommendation } from './activation-recommendation';
import { ApprovalRequest } from './approval-request';
import { AuditEvent } from './audit-event';
import { EvidenceExtraction } from './evidence-extraction';
import { FieldFamily } from './field-family';
import { ImportMapping } from './import-mapping';
import { RhCaseEvent } from './rh-case-event';
import { issuesOf } from './validation';
import { WorkItemEvent } from './work-item-event';

const NAMES = ['constructor', 'prototype', '__proto__', 'ok'];
// JSON.parse makes "__proto__" an own member, as any JSON text from outside does.
const objectOf = (member: string) =>
  JSON.parse(`{${NAMES.map((name) => `"${name}": ${member}`).join(', ')}}`) as object;

const FIELDS: [string, v.GenericSchema, string][] = [
  ['AuditEvent.payload', AuditEvent.entries.payload, '{"n": 1}'],
  ['RhCaseEvent.payload', RhCaseEvent.entries.payload, '[1]'],
  ['WorkItemEvent.payload', WorkItemEvent.entries.payload, 'null'],
  ['ApprovalRequest.proposed_change', ApprovalRequest.entries.proposed_change, '"x"'],
  ['EvidenceExtraction.fields', EvidenceExtraction.entries.fields, '2'],
  [
    'ActivationRecommendation.proposed_payload',
    ActivationRecommendation.entries.proposed_payload,
    '{"note": "n"}',
  ],
  ['ImportMapping.column_map', ImportMapping.entries.column_map, '"Columna"'],
  ['FieldFamily.label_i18n', FieldFamily.entries.label_i18n, '"Etiqueta"'],
];

describe.each(FIELDS)('%s', (_field, schema, member) => {
  it('keeps every member, as an own member of a plain copy', () => {
    const input = objectOf(member);
    const output = v.parse(schema, input) as Record<string, unknown>;
    expect(Object.keys(output)).toEqual(Object.keys(input));
    expect(JSON.stringify(output)).toBe(JSON.stringify(input));
    expect(Object.getPrototypeOf(output)).toBe(Object.prototype);
    expect(Object.hasOwn(output, '__proto__')).toBe(true);
    expect(({} as Record<string, unknown>).n).toBeUndefined();
  });

  it('refuses an array', () => {
    expect(v.safeParse(schema, [member]).success).toBe(false);
  });
});

describe('a bad member under a machinery name', () => {
  it.each([
    ['ImportMapping.column_map', ImportMapping.entries.column_map],
    ['FieldFamily.label_i18n', FieldFamily.entries.label_i18n],
  ])('%s reports it at its own key', (_field, schema) => {
    const result = v.safeParse(schema, JSON.parse('{"constructor": 1, "__proto__": 2, "ok": "a"}'));
    expect(issuesOf(result.issues ?? []).map((issue) => issue.path)).toEqual([
      'constructor',
      '__proto__',
    ]);
  });
});

describe('the activation payload scan', () => {
  it('sees the secret-looking keys under every machinery name', () => {
    const payload = JSON.parse(
      '{"constructor": {"token": 1}, "prototype": {"password": 2}, "__proto__": {"api_key": 3}}',
    );
    const issues = issuesOf(v.safeParse(ActivationPayload, payload).issues ?? []);
    expect(issues.map((issue) => issue.path)).toEqual([
      'constructor.token',
      'prototype.password',
      '__proto__.api_key',
    ]);
  });
});

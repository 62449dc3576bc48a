import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { EVENT_CATALOGUE, EventCatalogueEntry, riskOfAction } from './event-catalogue';

const countBy = <K extends string>(key: (entry: EventCatalogueEntry) => K) =>
  EVENT_CATALOGUE.reduce<Partial<Record<K, number>>>((counts, entry) => {
    const k = key(entry);
    counts[k] = (counts[k] ?? 0) + 1;
    return counts;
  }, {});

describe('EVENT_CATALOGUE', () => {
  it('lists the 43 operations in their fixed order', () => {
    expect(EVENT_CATALOGUE.map((entry) => entry.name)).toEqual([
      'shift.start',
      'shift.end',
      'work_item.list_my_day',
      'evidence.prepare_upload',
      'evidence.submit',
      'voice.submit',
      'outbox.ack',
      'ziv.review.list_for_actor',
      'approval.resolve',
      'work_item.reassign',
      'support.request',
      'field.event.submit',
      'field.event.apply_approved',
      'field.feed.list',
      'field.family.upsert',
      'field.point.upsert',
      'goal.create',
      'goal.update',
      'plan.generate',
      'plan.approve',
      'work_item.create',
      'work_item.update',
      'evidence.extract',
      'evidence.check_sufficiency',
      'ziv.review',
      'dezuva.project',
      'gestor.propose',
      'connector.health',
      'turn.submit',
      'rh.case.open',
      'rh.case.resolve',
      'rh.case.apply_approved',
      'bitacora.anomalies.list',
      'bitacora.dossier.get',
      'bitacora.report.draft',
      'bitacora.report.detail',
      'bitacora.report.ratify',
      'bitacora.report.apply_ratification',
      'evaluacion.snapshot.generate',
      'evaluacion.snapshot.list',
      'admin.console.read',
      'admin.health.read',
      'admin.audit.read',
    ]);
  });

  it('has unique names and rows that satisfy their own contract', () => {
    expect(new Set(EVENT_CATALOGUE.map((entry) => entry.name)).size).toBe(EVENT_CATALOGUE.length);
    for (const entry of EVENT_CATALOGUE) {
      expect(v.safeParse(EventCatalogueEntry, entry).success, entry.name).toBe(true);
    }
  });

  it('counts rows per lane, per risk and on mobile as published', () => {
    expect(countBy((entry) => entry.lane)).toEqual({
      field: 16,
      workspace: 12,
      interaction: 1,
      bitacora: 9,
      evaluacion: 2,
      admin: 3,
    });
    expect(countBy((entry) => entry.risk)).toEqual({ R0: 11, R1: 12, R2: 14, R3: 6 });
    expect(EVENT_CATALOGUE.filter((entry) => entry.mobile)).toHaveLength(10);
  });

  it('refuses an R4 row', () => {
    const row = { name: 'x.y', risk: 'R4', lane: 'admin', mobile: false, summary: 's' };
    expect(v.safeParse(EventCatalogueEntry, row).success).toBe(false);
  });

  it.each([
    [
      'turn.submit',
      true,
      'Submit a turn into the conversational spine (Welcome/Principal/Individual).',
    ],
    [
      'rh.case.resolve',
      false,
      'Propone resolver/desestimar un caso RH; SIEMPRE pending_approval — jamás resuelve directo (cero sanción automática). Ola 6.',
    ],
    [
      'evaluacion.snapshot.list',
      false,
      'Lee snapshots de evaluación por persona/equipo/dimensión. Ola 6.',
    ],
    [
      'admin.console.read',
      false,
      'Read the tenant admin console snapshot (organisation, roles and memberships).',
    ],
  ])('keeps the exact row of %s', (name, mobile, summary) => {
    expect(EVENT_CATALOGUE.find((entry) => entry.name === name)).toMatchObject({ mobile, summary });
  });

  it('cannot be changed at run time', () => {
    expect(Object.isFrozen(EVENT_CATALOGUE)).toBe(true);
    expect(EVENT_CATALOGUE.every((entry) => Object.isFrozen(entry))).toBe(true);
  });
});

describe('riskOfAction', () => {
  it.each([
    ['approval.resolve', 'R3'],
    ['turn.submit', 'R1'],
    ['shift.start', 'R2'],
    ['admin.audit.read', 'R0'],
    ['activation.session.read', 'n/a'],
    ['', 'n/a'],
    ['Approval.Resolve', 'n/a'],
    ['TURN.SUBMIT', 'n/a'],
    [' turn.submit', 'n/a'],
    ['turn', 'n/a'],
    ['__proto__', 'n/a'],
    ['constructor', 'n/a'],
  ])('%j is %s', (name, risk) => {
    expect(riskOfAction(name)).toBe(risk);
  });

  it('gives every row its own risk', () => {
    for (const entry of EVENT_CATALOGUE) expect(riskOfAction(entry.name)).toBe(entry.risk);
  });
});

import { describe, expect, it } from 'vitest';
import * as v from 'valibot';
import { AgentParticipant } from './agent-participant';
import { CostCaps, CostUsage, KillSwitchState } from './ai-runtime-reports';
import { CellRunTrace } from './cell-run-trace';
import { ConversationProfile } from './conversation-profile';
import { DerivedAction } from './derived-action';
import { DispatchTrace } from './dispatch-trace';
import { LlmProviderSlot } from './llm-provider-slot';
import { Message } from './message';
import { TenantAiConfig } from './tenant-ai-config';
import { Thread } from './thread';
import { issuesOf, validate } from './validation';

const id = (n: number) => `22222222-2222-4222-8222-${String(n).padStart(12, '0')}`;
const tenant_id = '11111111-1111-4111-8111-111111110001';
const at = '2026-06-09T18:00:00.000Z';
const source_health = {
  state: 'snapshot',
  as_of: at,
  freshness_seconds: null,
  connection_id: null,
};
const profile = { id: id(2), tenant_id, surfaces: {}, created_at: at };
const caps = { max_cascade: 'C3', max_turn_units: 10, max_day_units: 500 };
const aiConfig = { tenant_id, kill_switches: {}, cost_caps: caps, created_at: at };
const trace = {
  id: id(40),
  tenant_id,
  requested_activations: 3,
  total_llm_calls: 2,
  total_latency_ms: 12.5,
  estimated_context_tokens: 900,
  sanitizer: { truncated: false, injection_suspected: false },
  source_health_state: 'snapshot',
  created_at: at,
};
const dispatch = {
  id: id(20),
  tenant_id,
  turn_id: id(10),
  router: {},
  cascade_level: 'C2',
  confidence: 'medium',
  source_health,
  audit_ref: `audit:${tenant_id}:turn.submit:R1`,
  created_at: at,
};
const usage = { caps, consumed_today_units: 0, enforcement_state: 'declared_not_enforced' };
const killSwitches = {
  process_dispatch_kill: false,
  tenant_kill_switches: { dispatch: true, derived_actions: false },
};

const problemPaths = (schema: v.GenericSchema, value: unknown) =>
  issuesOf(v.safeParse(schema, value).issues ?? []).map((i) => i.path);

// Each record with only its required keys, what validation fills in, and
// whether it refuses undeclared keys.
const shapes = [
  {
    name: 'AgentParticipant',
    schema: AgentParticipant,
    strict: false,
    minimal: {
      id: id(1),
      tenant_id,
      agent: 'dudirevud',
      display_role: 'router',
      risk_ceiling: 'R1',
      created_at: at,
    },
    defaults: { enabled: true },
  },
  {
    name: 'ConversationProfile',
    schema: ConversationProfile,
    strict: false,
    minimal: profile,
    defaults: {
      surfaces: { welcome: true, principal: true, individual: true },
      ai_stack_enabled: true,
      default_channel: 'desktop',
      participant_ids: [],
    },
  },
  {
    name: 'Thread',
    schema: Thread,
    strict: false,
    minimal: {
      id: id(3),
      tenant_id,
      kind: 'principal',
      scope: { level: 'company', area_id: null, team_id: null, person_id: null },
      created_by_actor_id: id(4),
      created_at: at,
    },
    defaults: { title: null, participant_ids: [] },
  },
  {
    name: 'Message',
    schema: Message,
    strict: false,
    minimal: {
      id: id(5),
      tenant_id,
      thread_id: id(3),
      author_actor_id: id(1),
      author_kind: 'agent',
      body: '',
      created_at: at,
    },
    defaults: { author_agent: null, source_health: null },
  },
  {
    name: 'DispatchTrace',
    schema: DispatchTrace,
    strict: false,
    minimal: dispatch,
    defaults: {
      router: {
        intent: null,
        area: null,
        actor_role: null,
        activity: null,
        evidence: null,
        risk: null,
        source: null,
        tool: null,
        fallback_human: false,
      },
      participants_invoked: [],
      fallback_debt: false,
    },
  },
  {
    name: 'DerivedAction',
    schema: DerivedAction,
    strict: false,
    minimal: {
      id: id(30),
      tenant_id,
      turn_id: id(10),
      action: 'dezuva.project',
      risk_class: 'R1',
      audit_ref: `audit:${tenant_id}:dezuva.project:R1`,
      created_at: at,
    },
    defaults: {
      trace_id: null,
      status: 'proposed',
      approval_request_id: null,
      approval_status: null,
    },
  },
  {
    name: 'TenantAiConfig',
    schema: TenantAiConfig,
    strict: true,
    minimal: aiConfig,
    defaults: {
      ai_stack_enabled: false,
      kill_switches: { dispatch: false, derived_actions: false },
      source_permissions: [],
      enabled_cell_ids: null,
      updated_at: null,
    },
  },
  {
    name: 'LlmProviderSlot',
    schema: LlmProviderSlot,
    strict: true,
    minimal: {
      id: id(50),
      tenant_id,
      provider: 'openai',
      tier: 'cheap',
      alias: 'rapido',
      secret_slot_ref: id(51),
      created_at: at,
    },
    defaults: { enabled: true },
  },
  {
    name: 'CellRunTrace',
    schema: CellRunTrace,
    strict: true,
    minimal: trace,
    defaults: {
      turn_id: null,
      dispatch_trace_id: null,
      resolved: [],
      dropped_coordinates: [],
      capped: 0,
      tool_runs: [],
      cells_run: [],
      sanitizer: { ...trace.sanitizer, signals: [] },
      degraded_attempts: [],
    },
  },
  { name: 'CostCaps', schema: CostCaps, strict: true, minimal: caps, defaults: {} },
  { name: 'CostUsage', schema: CostUsage, strict: true, minimal: usage, defaults: {} },
  {
    name: 'KillSwitchState',
    schema: KillSwitchState,
    strict: true,
    minimal: killSwitches,
    defaults: {},
  },
];

describe.each(shapes)('$name', ({ schema, strict, minimal, defaults }) => {
  it('fills its defaults', () => {
    expect(validate(schema, minimal)).toEqual({ ...minimal, ...defaults });
  });

  it.each(Object.keys(minimal))('fails without %s, at that key', (key) => {
    expect(problemPaths(schema, { ...minimal, [key]: undefined })).toEqual([key]);
  });

  it(strict ? 'refuses an undeclared key' : 'drops an undeclared key', () => {
    const value = { ...minimal, extra: 1 };
    if (strict) expect(problemPaths(schema, value)).toEqual(['extra']);
    else expect(validate(schema, value)).not.toHaveProperty('extra');
  });
});

describe('nested records', () => {
  it.each([
    [
      'kill switches of the AI config',
      TenantAiConfig,
      { ...aiConfig, kill_switches: { dispatch: true, extra: 1 } },
      'kill_switches',
    ],
    [
      'cost caps of the AI config',
      TenantAiConfig,
      { ...aiConfig, cost_caps: { ...caps, extra: 1 } },
      'cost_caps',
    ],
    [
      'the sanitizer of a cell run',
      CellRunTrace,
      { ...trace, sanitizer: { ...trace.sanitizer, extra: 1 } },
      'sanitizer',
    ],
    [
      'a cell run',
      CellRunTrace,
      {
        ...trace,
        cells_run: [
          {
            layer: 'l1',
            coordinate: 'a1',
            cell_id: 'c1',
            latency_ms: 4.2,
            model_alias: 'rapido',
            extra: 1,
          },
        ],
      },
      'cells_run',
    ],
  ] as const)('drop an undeclared key in %s', (_name, schema, value, key) => {
    const output = validate(schema, value) as Record<string, unknown>;
    expect(JSON.stringify(output[key])).not.toContain('extra');
  });

  it.each([
    [
      'the caps of a cost usage',
      CostUsage,
      { ...usage, caps: { ...caps, extra: 1 } },
      'caps.extra',
    ],
    [
      'the tenant switches of a kill-switch state',
      KillSwitchState,
      {
        ...killSwitches,
        tenant_kill_switches: { dispatch: true, derived_actions: true, extra: 1 },
      },
      'tenant_kill_switches.extra',
    ],
  ] as const)('refuse an undeclared key in %s', (_name, schema, value, path) => {
    expect(problemPaths(schema, value)).toEqual([path]);
  });
});

describe('field rules', () => {
  it.each([
    [
      'enforcement state "enforced"',
      CostUsage,
      { ...usage, enforcement_state: 'enforced' },
      'enforcement_state',
    ],
    ['1.5 LLM calls', CellRunTrace, { ...trace, total_llm_calls: 1.5 }, 'total_llm_calls'],
    [
      'a negative cell latency',
      CellRunTrace,
      {
        ...trace,
        cells_run: [{ layer: '', coordinate: '', cell_id: '', latency_ms: -1, model_alias: '' }],
      },
      'cells_run.0.latency_ms',
    ],
    ['cascade level C7', DispatchTrace, { ...dispatch, cascade_level: 'C7' }, 'cascade_level'],
    ['cascade level c1', DispatchTrace, { ...dispatch, cascade_level: 'c1' }, 'cascade_level'],
    ['a router risk of r1', DispatchTrace, { ...dispatch, router: { risk: 'r1' } }, 'router.risk'],
    ['zero units per turn', CostCaps, { ...caps, max_turn_units: 0 }, 'max_turn_units'],
    ['surfaces given as a list', ConversationProfile, { ...profile, surfaces: [] }, 'surfaces'],
    ['a router given as a list', DispatchTrace, { ...dispatch, router: [] }, 'router'],
    [
      'kill switches given as a list',
      TenantAiConfig,
      { ...aiConfig, kill_switches: [] },
      'kill_switches',
    ],
    [
      'an empty enabled cell id',
      TenantAiConfig,
      { ...aiConfig, enabled_cell_ids: [''] },
      'enabled_cell_ids.0',
    ],
  ] as const)('reject %s', (_name, schema, value, path) => {
    expect(problemPaths(schema, value)).toEqual([path]);
  });
});

import { cleanup, render, screen, within } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import { makeSourceHealth } from '../backend';
import type { AdapterStatus } from './adapter-status';
import { buildAdapterStatus } from './adapter-status';
import { FIXED_ADAPTER_STATUSES, pendingAdapterStatus } from './fixed-statuses';
import { SourceStatusStrip } from './SourceStatusStrip';

afterEach(cleanup);

function strip(status: AdapterStatus) {
  render(<SourceStatusStrip status={status} />);
  const aside = screen.getByRole('complementary', { name: `${status.label} source health` });
  const pill = aside.querySelector('.source-health-primary > .state-pill') as HTMLElement;
  const metrics = within(aside.querySelector('ul.source-health-metrics') as HTMLElement)
    .getAllByRole('listitem')
    .map((chip) => [
      chip.querySelector('.source-health-metric-name')?.textContent,
      chip.querySelector('.source-health-metric-value')?.textContent,
    ]);
  return { aside, pill, metrics };
}

it.each([
  [
    'pending chat',
    pendingAdapterStatus('chat'),
    'state-pill amber',
    'FIXTURE · NO LIVE',
    ['PENDING', 'pending', 'endpoint mapped', 'low'],
  ],
  [
    'manager',
    FIXED_ADAPTER_STATUSES.manager,
    'state-pill red',
    'FIXTURE · NO LIVE',
    ['DISCONNECTED', 'pending', 'endpoint pending', 'none'],
  ],
  [
    'live with live health',
    buildAdapterStatus({
      ...FIXED_ADAPTER_STATUSES.chat,
      mode: 'live',
      sourceHealth: makeSourceHealth('live'),
    }),
    'state-pill green',
    'LIVE · LIVE',
    ['LIVE', 'ready', 'endpoint mapped', 'high'],
  ],
])('%s strip', (_, status, pillClass, pillText, values) => {
  const { aside, pill, metrics } = strip(status);
  expect(aside.className).toBe('source-health-strip');
  expect(pill.className).toBe(pillClass);
  expect(pill.textContent).toBe(pillText);
  expect(aside.querySelector('.source-health-label')?.textContent).toBe(status.label);
  expect(aside.querySelector('.source-health-detail')?.textContent).toBe(status.detail);
  expect(metrics).toEqual(
    ['source', 'state', 'backend', 'trust'].map((name, i) => [name, values[i]]),
  );
});

it('renders outside text as text', () => {
  const { aside } = strip({
    ...FIXED_ADAPTER_STATUSES.chat,
    detail: '<img src=x onerror=alert(1)>',
  });
  expect(aside.querySelector('img')).toBeNull();
  expect(aside.querySelector('.source-health-detail')?.textContent).toBe(
    '<img src=x onerror=alert(1)>',
  );
});

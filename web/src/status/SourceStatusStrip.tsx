// The strip under a module's header that says where its data comes from:
// a pill with the effective mode and whether live use is allowed, the label,
// the detail, and four metric chips (source, state, backend, trust).
//
// Markup and class names (the look lives in the style sheet):
//   aside.source-health-strip[aria-label="<label> source health"]
//     div.source-health-primary
//       span.state-pill.<tone of the source-health state>   "FIXTURE · NO LIVE"
//       strong.source-health-label
//       span.source-health-detail[title]                     one line, ellipsis
//     ul.source-health-metrics
//       li.source-health-metric > span.source-health-metric-name + strong.source-health-metric-value
// Every value is rendered as text.
import type { AdapterStatus } from './adapter-status';
import { backendStateLabel, sourceStateLabel, sourceStateTone } from './vocabulary';

export interface SourceStatusStripProps {
  readonly status: AdapterStatus;
}

export function SourceStatusStrip({ status }: SourceStatusStripProps) {
  const state = status.sourceHealth.state;
  const metrics: readonly (readonly [string, string])[] = [
    ['source', sourceStateLabel(state)],
    ['state', status.readState],
    ['backend', backendStateLabel(status.backendState)],
    ['trust', status.confidenceCeiling],
  ];
  return (
    <aside class="source-health-strip" aria-label={`${status.label} source health`}>
      <div class="source-health-primary">
        <span class={`state-pill ${sourceStateTone(state)}`}>
          {`${status.mode.toUpperCase()} · ${status.liveAllowed ? 'LIVE' : 'NO LIVE'}`}
        </span>
        <strong class="source-health-label">{status.label}</strong>
        <span class="source-health-detail" title={status.detail}>
          {status.detail}
        </span>
      </div>
      <ul class="source-health-metrics">
        {metrics.map(([name, value]) => (
          <li key={name} class="source-health-metric">
            <span class="source-health-metric-name">{name}</span>
            <strong class="source-health-metric-value">{value}</strong>
          </li>
        ))}
      </ul>
    </aside>
  );
}

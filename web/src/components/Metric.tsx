// A figure: a small label, a large value and an optional detail line. The
// order of label and value follows the screen (`valueFirst` puts the value
// on top, as the Field Core brief and the Bitácora scores show it).
export interface MetricProps {
  readonly label: string;
  readonly value: string;
  readonly detail?: string;
  readonly valueFirst?: boolean;
}

export function Metric({ label, value, detail, valueFirst }: MetricProps) {
  const name = <span class="metric-label">{label}</span>;
  return (
    <div class="metric tile">
      {!valueFirst && name}
      <strong class="metric-value">{value}</strong>
      {valueFirst && name}
      {detail && <small class="metric-detail">{detail}</small>}
    </div>
  );
}

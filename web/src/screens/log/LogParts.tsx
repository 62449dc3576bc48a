// Pieces the Bitácora's views share: a row of scores, an HR case card, the
// case section and the person under review.
import type { ComponentChildren } from 'preact';
import { CardHead } from '../../components/CardHead';
import { MetaItem } from '../../components/MetaItem';
import { Metric } from '../../components/Metric';
import { StatePill } from '../../components/StatePill';
import type { HrCaseRow } from '../../sample-day';
import type { Score } from './log-data';
import { PERSON_LINE } from './log-data';

export function Scores({ scores }: { scores: readonly Score[] }) {
  return (
    <div class="log-scores">
      {scores.map(([label, value, detail]) => (
        <Metric key={label} label={label} value={value} detail={detail} />
      ))}
    </div>
  );
}

export function HrCaseCard({ row }: { row: HrCaseRow }) {
  return (
    <article class={`hr-case-card tile ${row.tone}`}>
      <span class="meta-name">{row.type}</span>
      <strong>{row.person}</strong>
      <p>{row.summary}</p>
      <MetaItem name="Evidencia" value={row.evidence} />
      <MetaItem name="Tavimek" value={row.tavimek} />
      <StatePill word={row.state} tone={row.tone} />
    </article>
  );
}

export interface CaseSectionProps {
  readonly overline: string;
  readonly title: string;
  readonly cases: readonly HrCaseRow[];
  readonly children?: ComponentChildren;
}

export function CaseSection({ overline, title, cases, children }: CaseSectionProps) {
  return (
    <section class="section-card">
      <CardHead overline={overline} title={title}>
        {children}
      </CardHead>
      <div class="hr-cases">
        {cases.map((row) => (
          <HrCaseCard key={row.type} row={row} />
        ))}
      </div>
    </section>
  );
}

export function PersonUnderReview({ name }: { name: string }) {
  return (
    <div class="log-person">
      <div>
        <strong>{name}</strong>
        <p>{PERSON_LINE}</p>
      </div>
      <StatePill word="Observación" tone="amber" />
    </div>
  );
}

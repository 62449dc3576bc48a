// The Decision Core control panel of the Rezera. Its three pills keep their
// colours whatever their texts say: the audit state amber, the owner
// signature and the tenant state red.
import { Bot, ShieldCheck } from '../../components/icons';
import { TagChips } from '../../components/TagChips';
import { StatePill } from '../../components/StatePill';
import { DECISION_CORE as CORE } from './rezera-data';

export function DecisionCorePanel() {
  return (
    <section class="section-card decision-core" aria-label="Control Decision Core">
      <header class="mockup-card-head">
        <div>
          <p class="overline">DECISION CORE · DAZIVEZIRE</p>
          <h2>Control de trazabilidad sin tenant live</h2>
          <p>{CORE.summary}</p>
        </div>
        <div class="decision-pills">
          <StatePill word={CORE.auditState} tone="amber" />
          <StatePill word={CORE.ownerSignature} tone="red" />
          <StatePill word={CORE.tenantState} tone="red" />
        </div>
      </header>
      <div class="decision-cards">
        <div class="tile">
          <ShieldCheck size={18} />
          <strong>{CORE.dispatchState}</strong>
          <p>{CORE.backendPatch}</p>
        </div>
        <div class="tile">
          <Bot size={18} />
          <strong>Participantes frontstage</strong>
          <TagChips items={CORE.participants} />
        </div>
        <div class="tile">
          <strong>Navegación dimensional</strong>
          <TagChips items={CORE.dimensions} />
        </div>
        <div class="tile">
          <strong>Guardas visibles</strong>
          <TagChips items={CORE.gates} />
        </div>
      </div>
    </section>
  );
}

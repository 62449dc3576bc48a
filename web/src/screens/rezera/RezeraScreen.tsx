// Rezera: external-agent access grants, the Decision Core control panel and
// the secret slots. A mock-up: no button has an effect, and the secret-slot
// fields accept typing but keep, send and read nothing (their text is gone
// when the module is shown again).
import { KeyRound, Plus, SlidersHorizontal } from '../../components/icons';
import { ActionButton } from '../../components/ActionButton';
import { MetaItem } from '../../components/MetaItem';
import { ModuleBar } from '../../components/ModuleBar';
import { StatePill } from '../../components/StatePill';
import { TagChips } from '../../components/TagChips';
import { fixedAdapterStatus, SourceStatusStrip } from '../../status';
import { DecisionCorePanel } from './DecisionCorePanel';
import type { GrantView } from './rezera-data';
import { rezeraModel, PERMISSIONS, SAMPLE_FINGERPRINT, SECRET_SLOTS } from './rezera-data';

const MASK = '•'.repeat(20);

export function RezeraScreen({ grant = rezeraModel() }: { grant?: GrantView }) {
  return (
    <section class="page-surface manager-surface mockup-page" aria-label="Rezera">
      <ModuleBar
        context="Capacidades"
        name="Rezera"
        icon={SlidersHorizontal}
        chips={['Secret Slots', 'BYO', 'Conectores', 'Permisos']}
      >
        <ActionButton label="Auditar slots" />
        <ActionButton label="Crear capacidad" icon={Plus} kind="primary" />
      </ModuleBar>
      <SourceStatusStrip status={fixedAdapterStatus('manager')} />
      <section class="section-card" aria-label="AgentAccessGrant para agente externo">
        <header class="mockup-card-head">
          <div>
            <p class="overline">AGENTACCESSGRANT · KEY-REF</p>
            <h2>Control de agente externo</h2>
            <p>
              Grant preparado en snapshot: key-ref, fingerprint, scope y Human Gate. Secretos fuera
              de UI.
            </p>
          </div>
          <div class="mockup-card-actions">
            <StatePill word="NO LIVE tenant" tone="amber" />
            <StatePill word="Human Gate" tone="cyan" />
          </div>
        </header>
        <div class="grant-grid">
          <div class="tile">
            <span class="meta-name">Solicitud activa</span>
            <strong>Dirección · reportes operativos</strong>
            <p>{`${grant.accessType} · ${grant.scopes}`}</p>
            <p class="grant-fingerprint">
              <KeyRound size={15} />
              <span>fingerprint</span>
              <code>{SAMPLE_FINGERPRINT}</code>
            </p>
          </div>
          <div class="tile" role="group" aria-label="Permisos del agente">
            <TagChips items={PERMISSIONS} blue />
          </div>
        </div>
        <div class="grant-outputs">
          <MetaItem name="Key-ref" value={grant.keyRef} chip />
          <MetaItem name="MCP server" value={grant.mcpUrl} chip />
          <MetaItem name="REST base" value={grant.restBase} chip />
          <MetaItem name="Secret policy" value={grant.secretPolicy} chip />
        </div>
        <div class="mockup-card-actions">
          <ActionButton label="Preparar grant" kind="primary" />
          <ActionButton label="Copiar configuración CLI" />
          <ActionButton label="Revocar" kind="danger" />
        </div>
      </section>
      <DecisionCorePanel />
      <div class="secret-slots">
        {SECRET_SLOTS.map(([title, helper]) => (
          <label key={title} class="section-card secret-slot">
            <span class="secret-slot-title">
              <KeyRound size={16} />
              {title}
            </span>
            <input
              type="password"
              aria-label={title}
              placeholder={MASK}
              autoComplete="new-password"
            />
            <small>{helper}</small>
          </label>
        ))}
      </div>
      <section class="section-card manager-banner">
        <StatePill word="Gobernanza" tone="cyan" />
        <h2>
          Tavimek puede conectar fuentes y crear capacidades, pero las acciones sensibles quedan
          controladas.
        </h2>
        <ActionButton label="Crear capacidad" kind="primary" />
      </section>
    </section>
  );
}

// Field Core: the rules, recent events and templates of each kind of field
// work ("family"). Choosing a family tab changes the tabs' highlight, the
// brief, the rail, the mobile card, the three event rows and the highlighted
// template; nothing else on the screen has an effect. The selection starts
// at the first family each time the module is shown.
import { KeyRound, MapPin } from '../../components/icons';
import { useState } from 'preact/hooks';
import { ActionButton } from '../../components/ActionButton';
import { BelowTheFold } from '../../components/BelowTheFold';
import { MetaItem } from '../../components/MetaItem';
import { Metric } from '../../components/Metric';
import { ModuleBar } from '../../components/ModuleBar';
import { tabListKeyDown, tabStop } from '../../components/tab-list';
import type { FieldFamilyKey } from '../../contracts';
import { fixedAdapterStatus, SourceStatusStrip } from '../../status';
import { ConfigCard, EventsCard, MapCard, MobileCard, TemplatesCard } from './FieldCards';
import type { FieldCoreModel } from './field-core-data';
import { fieldCoreModel, SHARED_METRICS, SIGNAL_OUTPUT } from './field-core-data';

export function FieldCoreScreen({ model = fieldCoreModel() }: { model?: FieldCoreModel }) {
  const { families, point } = model;
  const [selected, setSelected] = useState<FieldFamilyKey>('attendance');
  const family = families.find((f) => f.key === selected) ?? families[0];
  if (!family) return null;
  return (
    <section class="page-surface field-core-surface mockup-page" aria-label="Field Core">
      <ModuleBar
        context="Operación con campo"
        name="Field Core"
        icon={MapPin}
        chips={families.map((f) => f.shortLabel)}
      >
        <ActionButton label="Importar punto" />
        <ActionButton label="Configurar llaves" icon={KeyRound} />
      </ModuleBar>
      <SourceStatusStrip status={fixedAdapterStatus('field')} />
      <div
        class="field-family-tabs"
        role="tablist"
        aria-label="Aplicaciones Field Core"
        onKeyDown={tabListKeyDown(
          families.map((f) => f.key),
          setSelected,
        )}
      >
        {families.map((f) => (
          <button
            key={f.key}
            type="button"
            role="tab"
            class={f.key === family.key ? 'active' : undefined}
            aria-selected={f.key === family.key}
            tabIndex={tabStop(f.key === family.key)}
            onClick={() => setSelected(f.key)}
          >
            {f.label}
            <small>{f.detail}</small>
          </button>
        ))}
      </div>
      <section class="section-card field-brief">
        <div>
          <p class="overline">{`FAMILIA ACTIVA · ${family.label}`}</p>
          <h2>{family.summary}</h2>
          <p>{family.trigger}</p>
        </div>
        <div class="field-metrics">
          {[...family.metrics, ...SHARED_METRICS].map((m) => (
            <Metric key={m.label} label={m.label} value={m.value} valueFirst />
          ))}
        </div>
      </section>
      <div class="field-rail" aria-label="Reglas operativas de la familia activa" role="group">
        <MetaItem name="Contrato" value={family.contractId} />
        <MetaItem name="Acción móvil" value={family.mobile} />
        <MetaItem name="Regla de punto" value={family.trigger} />
        <MetaItem name="Salida esperada" value={SIGNAL_OUTPUT} />
      </div>
      <div class="field-pair map-pair">
        <MapCard point={point} />
        <MobileCard family={family} />
      </div>
      <BelowTheFold>
        <div class="field-pair events-pair">
          <EventsCard rows={model.feed[family.key]} />
          <ConfigCard point={point} />
        </div>
        <TemplatesCard selected={family.key} />
      </BelowTheFold>
    </section>
  );
}

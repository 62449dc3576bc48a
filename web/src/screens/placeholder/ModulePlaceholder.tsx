// What a module shows until its screen arrives: the module bar, the
// module's status strip (so the data source is stated as on every module
// screen) and a card that says plainly that the screen is on its way.
import type { ComponentChildren, ComponentType } from 'preact';
import { ModuleBar } from '../../components/ModuleBar';
import type { AdapterStatus } from '../../status';
import { SourceStatusStrip } from '../../status';

export interface ModulePlaceholderProps {
  readonly name: string;
  readonly context: string;
  readonly icon: ComponentType<{ size?: number }>;
  readonly status: AdapterStatus;
  /** Extra root classes, e.g. the screen's own surface class. */
  readonly surface?: string;
  /** Buttons for the module bar. */
  readonly actions?: ComponentChildren;
  /** Shown in place of the module bar, for screens headed by something else. */
  readonly header?: ComponentChildren;
  /** Shown between the status strip and the notice. */
  readonly children?: ComponentChildren;
}

export function ModulePlaceholder(props: ModulePlaceholderProps) {
  const { name, context, status } = props;
  return (
    <section
      class={`page-surface mockup-page module-placeholder ${props.surface ?? ''}`.trim()}
      aria-label={name}
    >
      {props.header ?? (
        <ModuleBar context={context} name={name} icon={props.icon}>
          {props.actions}
        </ModuleBar>
      )}
      <SourceStatusStrip status={status} />
      {props.children}
      <article class="mockup-card placeholder-card">
        <p class="overline">Pantalla en preparación</p>
        <h2>{`${name} llega en una próxima entrega`}</h2>
        <p>
          La ruta, el lugar en el lienzo y el estado de fuente de este módulo ya funcionan. Sus
          datos serán los del día de muestra, marcados como fixture o snapshot en la franja de
          arriba.
        </p>
      </article>
    </section>
  );
}

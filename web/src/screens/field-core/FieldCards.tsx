// The cards of Field Core below its rail: the simulated map, the mobile
// action, the recent events, the point configuration and the templates. The
// map and configuration cards show the sample point and do not follow the
// selected family. No button acts; the form's fields can be edited, keep
// their text only while the screen is shown and are never read.
import { Camera, Clock, KeyRound, LocateFixed, MapPin } from '../../components/icons';
import { ActionButton } from '../../components/ActionButton';
import { CardHead } from '../../components/CardHead';
import { MetaItem } from '../../components/MetaItem';
import { StatePill } from '../../components/StatePill';
import type { FieldFamilyKey } from '../../contracts';
import type { FieldFamilyView, FieldFeedRow } from '../../sample-day';
import type { FieldCoreModel } from './field-core-data';
import { MANAGER_KEY, RADIUS_OPTIONS, TEMPLATES } from './field-core-data';

type Point = FieldCoreModel['point'];

export function MapCard({ point }: { point: Point }) {
  return (
    <section class="section-card">
      <CardHead overline="REALIDAD DE CAMPO · MAPA MVP" title="Puntos, perímetros y ruta del día">
        <ActionButton label="Abrir en Google Maps" />
      </CardHead>
      <div class="field-map-visual" role="img" aria-label="Mapa operativo simulado">
        <span class="field-map-route" />
        <span class="field-map-zone qro">QRO</span>
        <span class="field-map-zone client">Cliente</span>
        <span class="field-map-zone depot">Patio</span>
        <span class="field-map-pulse" />
        <span class="field-map-caption north">NORTE</span>
        <span class="field-map-caption window">{point.window}</span>
      </div>
      <div class="meta-row">
        <MetaItem name="Coordenada base" value={point.coordinate} chip />
        <MetaItem name="Perímetro" value={point.radius} chip />
        <MetaItem name="Ventana" value={point.window} chip />
      </div>
    </section>
  );
}

export function MobileCard({ family }: { family: FieldFamilyView }) {
  return (
    <section class="section-card field-mobile">
      <CardHead
        overline="TAVIMEK MOBILE · ACCIÓN DE CAMPO"
        title={`Acción móvil · ${family.shortLabel}`}
      />
      <p>{family.mobile}</p>
      <div class="field-phone">
        <button type="button" class={`field-signal ${family.accent}`}>
          Mandar señal de ubicación
        </button>
        <MetaItem
          name="Payload visible"
          value="lat, long, precisión, hora, usuario, punto, folio y outbox id"
        />
      </div>
    </section>
  );
}

export function EventsCard({ rows }: { rows: readonly FieldFeedRow[] }) {
  return (
    <section class="section-card">
      <CardHead overline="FIELD CORE · EVENTOS" title="Eventos operativos recientes">
        <ActionButton label="Crear punto" kind="primary" />
      </CardHead>
      <p>Check-in, llegada, salida, parada, incidencia y evidencia con fuente.</p>
      <ul class="field-events">
        {rows.map((row, index) => (
          <li key={index} class="tile">
            <span class={`status-dot ${row.tone}`} />
            <div>
              <strong>{row.actor}</strong>
              <p>{`${row.event} · ${row.place}`}</p>
            </div>
            <MetaItem name="Hora" value={row.time} chip />
            <MetaItem name="Coordenadas" value={row.coords} chip />
            <StatePill word={row.status} tone={row.tone} />
          </li>
        ))}
      </ul>
    </section>
  );
}

// prettier-ignore
const RULES = [
  [KeyRound, 'Llave gerente', 'PIN o contraseña para editar puntos críticos'],
  [MapPin, 'Coordenadas', 'Pegadas desde Google Maps o capturadas in situ'],
  [LocateFixed, 'Perímetro', 'Radio por punto: 80m, 320m, 1.5km o custom'],
  [Clock, 'Horario', 'Ventanas de registro por día, ruta o folio'],
  [Camera, 'Evidencia', 'Foto, nota, firma, remisión o checklist por evento'],
] as const;

export function ConfigCard({ point }: { point: Point }) {
  return (
    <section class="section-card">
      <CardHead overline="CONFIGURACIÓN POR GERENCIA" title="Coordenadas y reglas del punto" />
      <form
        class="field-config"
        aria-label="Configurar coordenadas del punto de check"
        onSubmit={(event) => event.preventDefault()}
      >
        <label>
          Google Maps o lat,long
          <input defaultValue={point.coordinate} />
        </label>
        <label>
          Radio
          <select aria-label="Radio perimetral">
            {RADIUS_OPTIONS.map((option) => (
              <option key={option} selected={option === point.radiusOption}>
                {option}
              </option>
            ))}
          </select>
        </label>
        <label>
          Ventana
          <input aria-label="Ventana de registro" defaultValue={point.window} />
        </label>
        <label>
          Llave
          <input aria-label="Llave gerente" defaultValue={MANAGER_KEY} />
        </label>
      </form>
      <p class="field-note">
        El gerente pega una URL de Google Maps o una coordenada, define el radio y la ventana; el
        check compara la señal GPS del móvil contra esa regla.
      </p>
      <ul class="field-rules">
        {RULES.map(([Icon, title, text]) => (
          <li key={title}>
            <Icon size={16} />
            <strong>{title}</strong>
            <span>{text}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

export function TemplatesCard({ selected }: { selected: FieldFamilyKey }) {
  return (
    <section class="section-card">
      <CardHead overline="FAMILIES · PLANTILLAS" title="Plantillas por aplicación">
        <ActionButton label="Duplicar plantilla" />
        <ActionButton label="Guardar configuración" kind="primary" />
      </CardHead>
      <ul class="field-templates">
        {TEMPLATES.map(([key, title, text]) => (
          <li
            key={key}
            class={key === selected ? 'tile active' : 'tile'}
            aria-current={key === selected ? 'true' : undefined}
          >
            <StatePill
              word={key === selected ? 'Vista activa' : 'Disponible'}
              tone={key === selected ? 'cyan' : 'green'}
            />
            <h3>{title}</h3>
            <p>{text}</p>
          </li>
        ))}
      </ul>
    </section>
  );
}

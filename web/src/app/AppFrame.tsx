import { LogoMark } from './LogoMark';

export interface AppFrameProps {
  /** Where the shown data comes from ("Fixture contractual · snapshot · 11:12"). */
  readonly sourceBadge: string;
}

/** First frame of the application: top bar and an empty canvas. */
export function AppFrame({ sourceBadge }: AppFrameProps) {
  return (
    <div class="app-frame" data-fixture-mode="true" data-theme="day">
      <header class="app-topbar">
        <LogoMark class="app-topbar__mark" />
        <span class="app-topbar__title">Tavimek Desktop Shell P0</span>
        <span class="app-topbar__badge">Datos de muestra</span>
      </header>
      <main class="app-canvas">
        <p class="app-canvas__note">
          Los módulos de operación llegan en la próxima entrega. Por ahora la aplicación funciona
          con el día de muestra integrado (Datos de muestra).
        </p>
        <p class="app-canvas__source">{sourceBadge}</p>
      </main>
    </div>
  );
}

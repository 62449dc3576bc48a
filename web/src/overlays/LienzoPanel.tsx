// The Lienzo module's dark surface. The search over the snapshot arrives
// later; this module has no status strip of its own.
import { LogoMark } from '../components/LogoMark';

export function LienzoPanel() {
  return (
    <section class="canvas-dark-shell" aria-label="Lienzo Tavimek">
      <div class="canvas-dark-toolbar">
        <span class="canvas-dark-caption">LIENZO</span>
      </div>
      <div class="canvas-dark-summary">
        <LogoMark class="welcome-mark" />
        <p class="canvas-dark-eyebrow">CENTRO DE COMANDO OPERATIVO</p>
        <h1>Lienzo vivo</h1>
        <p>
          La búsqueda sobre el snapshot operativo llega en una próxima entrega. Nada se carga ni se
          consulta desde aquí todavía.
        </p>
      </div>
    </section>
  );
}

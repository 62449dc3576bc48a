// Keeps a failing screen inside the canvas: when the screen throws while
// rendering (or in one of its effects), the canvas shows the error card and
// the top bar, the sidebar and the overlays go on working. The frame mounts
// a new boundary for every route, so leaving the module and coming back
// gives the screen a fresh try.
import { Component } from 'preact';
import type { ComponentChildren } from 'preact';
import { ErrorCard, errorDetail } from './ErrorCard';

export const SCREEN_ERROR_TITLE = 'No se pudo mostrar este módulo';
export const SCREEN_ERROR_TEXT =
  'Este módulo falló al dibujarse; el resto de Tavimek sigue funcionando. Abre otro módulo y vuelve para intentarlo de nuevo.';

interface BoundaryState {
  readonly failed: boolean;
  readonly error?: unknown;
}

export class ScreenBoundary extends Component<{ children: ComponentChildren }, BoundaryState> {
  override state: BoundaryState = { failed: false };

  static getDerivedStateFromError(error: unknown): BoundaryState {
    return { failed: true, error };
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    return (
      <ErrorCard
        title={SCREEN_ERROR_TITLE}
        text={SCREEN_ERROR_TEXT}
        detail={errorDetail(this.state.error)}
      />
    );
  }
}

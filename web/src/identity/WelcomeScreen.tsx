// The default screen. Until the activation screen arrives it shows the
// module's place with the activation status strip and the three ways out
// that the frame hands in.
import { Sparkles } from 'lucide-preact';
import { ModulePlaceholder } from '../screens/placeholder/ModulePlaceholder';
import { fixedAdapterStatus } from '../status';

export interface WelcomeScreenProps {
  /** The pilot selection's tenant id: the default of the access form. */
  readonly defaultTenantId: string;
  readonly onOpenChat: (text: string) => void;
  readonly onOpenManager: () => void;
  readonly onOpenWorkspace: () => void;
}

export const WELCOME_CHAT_PROMPT =
  'Ayudame a configurar mi empresa en Tavimek: owner, puestos, permisos, contexto, Field Core y metas.';

export function WelcomeScreen(props: WelcomeScreenProps) {
  return (
    <ModulePlaceholder
      name="Welcome"
      context="Activación"
      icon={Sparkles}
      status={fixedAdapterStatus('activation')}
      surface="welcome-activation-surface"
      actions={
        <>
          <button type="button" class="secondary-button" onClick={props.onOpenManager}>
            Llaves
          </button>
          <button type="button" class="secondary-button" onClick={props.onOpenWorkspace}>
            Ir a Workspace
          </button>
          <button
            type="button"
            class="primary-button"
            onClick={() => props.onOpenChat(WELCOME_CHAT_PROMPT)}
          >
            Hablar con Tavimek
          </button>
        </>
      }
    />
  );
}

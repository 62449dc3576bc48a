// Welcome, the default screen: where the owner connects the client to the
// platform, signs in or creates the owner, claims the tenant and follows its
// activation. Top to bottom: the module bar, the activation status strip,
// the access form, the hero row, the stage rail and the body cards. Without
// a backend it shows the built-in activation view and says so in its strip.
//
// This file only renders; the state and handlers are in `useWelcome`.
import { KeyRound, Rocket } from '../../components/icons';
import { BelowTheFold } from '../../components/BelowTheFold';
import { ModuleBar } from '../../components/ModuleBar';
import { SourceStatusStrip } from '../../status';
import type { WelcomeServices } from './useWelcome';
import { useWelcome, WELCOME_SERVICES } from './useWelcome';
import { WelcomeAccessCard } from './WelcomeAccessCard';
import { StageRail, WelcomeBody, WelcomeHero } from './WelcomeCards';
import { welcomeDisplay } from './welcome-display';
import './welcome.css';

export interface WelcomeScreenProps {
  /** The pilot selection's tenant id: the default of the access form. */
  readonly defaultTenantId: string;
  readonly onOpenChat: (text: string) => void;
  readonly onOpenRezera: () => void;
  readonly onOpenWorkspace: () => void;
  /** Outside steps; tests hand in their own. */
  readonly services?: WelcomeServices;
}

export const WELCOME_CHAT_PROMPT =
  'Ayudame a configurar mi empresa en Tavimek: owner, puestos, permisos, contexto, Field Core y metas.';

const CHIPS = ['Owner', 'Contexto', 'Memoria', 'Human Gate'] as const;

export function WelcomeScreen(props: WelcomeScreenProps) {
  const welcome = useWelcome(props.defaultTenantId, props.services ?? WELCOME_SERVICES);
  const display = welcomeDisplay(welcome.view);
  return (
    <section
      class="page-surface welcome-activation-surface mockup-page"
      aria-label="Welcome Activation Tavimek"
    >
      <ModuleBar context="Activacion tenant" name="Welcome Dudirevud" icon={Rocket} chips={CHIPS}>
        <button type="button" class="secondary-button" onClick={props.onOpenRezera}>
          <KeyRound size={15} />
          Llaves
        </button>
        <button
          type="button"
          class="primary-button"
          disabled={welcome.activating}
          onClick={() => void welcome.continueActivation()}
        >
          <Rocket size={15} />
          {welcome.activating ? 'Activando' : 'Continuar'}
        </button>
      </ModuleBar>
      <SourceStatusStrip status={welcome.status} />
      <WelcomeAccessCard
        form={welcome.form}
        defaultTenantId={props.defaultTenantId}
        hasAuthToken={welcome.authSettings.hasAuthToken}
        message={welcome.message}
        busy={welcome.busy}
        onField={welcome.setField}
        onSignIn={welcome.signIn}
        onSignUp={welcome.signUp}
        onClear={() => void welcome.clearSession()}
      />
      <WelcomeHero
        display={display}
        onOpenChat={() => props.onOpenChat(WELCOME_CHAT_PROMPT)}
        onOpenWorkspace={props.onOpenWorkspace}
      />
      <BelowTheFold>
        <StageRail current={display.stageIndex} />
        <WelcomeBody display={display} />
      </BelowTheFold>
    </section>
  );
}

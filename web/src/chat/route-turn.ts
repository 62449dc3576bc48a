// Stand-in router of the command center until turns go to the backend, the
// model provider and the local rules. It answers at once, on this machine,
// and says so; the chat keeps its fixed fixture status.
import { fixedAdapterStatus } from '../status';
import type { RouteTurn } from './turn';

export const routeTurn: RouteTurn = async () => ({
  data: {
    context: 'Tavimek · local',
    text: 'Turno recibido en este equipo. El enrutamiento al backend y al modelo configurado todavía no está activo.',
  },
  status: fixedAdapterStatus('chat'),
});

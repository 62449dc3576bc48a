// The screen of the current route, inside its own error boundary. The
// boundary is keyed by the route, so a screen (and its boundary) is mounted
// when its route becomes current and unmounted when it changes: its own
// state starts fresh each time it is opened, and so does a failed screen.
import { useNavigation } from './frame-store';
import { ScreenBoundary } from './ScreenBoundary';
import type { ScreenTable } from './screens';

export function ModuleScreen({ screens }: { screens: ScreenTable }) {
  const { route } = useNavigation();
  const Screen = screens[route];
  return (
    <ScreenBoundary key={route}>
      <Screen />
    </ScreenBoundary>
  );
}

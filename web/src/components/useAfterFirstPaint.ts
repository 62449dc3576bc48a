// Runs a task once, after the component's first frame has been painted, so
// that background work (fetching the other screens' chunks) never delays it.
import { useEffect } from 'preact/hooks';

export function useAfterFirstPaint(task: () => unknown): void {
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    // A task queued from a frame callback runs after that frame is painted.
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(task, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
    // Once per mount.
  }, []);
}

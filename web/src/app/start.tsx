import { render } from 'preact';
import { loadSampleDay } from '../sample-day';
import type { SampleDay } from '../sample-day';
import { AppFrame } from './AppFrame';
import { SampleDayError } from './SampleDayError';

/**
 * Starts the page in `root`: builds and validates the sample day first, then
 * draws the frame. When the sample day cannot be built, draws the error
 * instead, so the window is never left blank. Returns whether the frame was
 * drawn; never throws for a sample-day failure.
 */
export function startApp(root: Element, load: () => SampleDay = loadSampleDay): boolean {
  let day: SampleDay;
  try {
    day = load();
  } catch (error) {
    render(<SampleDayError error={error} />, root);
    return false;
  }
  render(<AppFrame day={day} />, root);
  return true;
}

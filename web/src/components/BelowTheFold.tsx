// The part of a screen that starts below the first screenful of the app's
// window: drawn in the task after the screen's first frame has been
// painted, so that opening the screen costs what its visible part costs.
// Laying out a full work board alone took most of a switch into the
// Workspace, and content-visibility does not spare a newly inserted card
// its first layout. By the time the user can scroll there (a frame later),
// the part is in place, in the same order for the keyboard and for
// assistive technology.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { useAfterFirstPaint } from './useAfterFirstPaint';

export function BelowTheFold({ children }: { readonly children: ComponentChildren }) {
  const [shown, setShown] = useState(false);
  useAfterFirstPaint(() => setShown(true));
  return shown ? <>{children}</> : null;
}

// The tone a user sees on a state pill (the hue of its border) or a status
// dot (its fill): the theme's green, amber, red or cyan, on light ground or
// dark, whatever the alpha. Tests name the tone they expect rather than the
// class that draws it.
import type { Locator } from '@playwright/test';

const TONE_HUES = {
  green: '24, 182, 115',
  amber: '242, 165, 27',
  red: '236, 76, 95',
  cyan: '16, 211, 236',
} as const;

export type Tone = keyof typeof TONE_HUES;

/** The tone `element` is drawn in, else the computed colour itself. */
export async function toneOf(
  element: Locator,
  property: 'border-top-color' | 'background-color' = 'border-top-color',
): Promise<Tone | string> {
  const colour = await element.evaluate(
    (node, name) => getComputedStyle(node).getPropertyValue(name),
    property,
  );
  const hue = /\d+, \d+, \d+/.exec(colour)?.[0];
  return (Object.keys(TONE_HUES) as Tone[]).find((tone) => TONE_HUES[tone] === hue) ?? colour;
}

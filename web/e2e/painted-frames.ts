import type { Page } from '@playwright/test';

/**
 * Waits until the page has painted `count` more frames and run the tasks
 * each queued. A screen draws what starts below its first screenful only
 * after its first frame (src/components/BelowTheFold.tsx, two frames once
 * the screen is in), so a check over the whole screen waits for this first.
 */
export async function paintedFrames(page: Page, count = 3): Promise<void> {
  await page.evaluate(async (frames) => {
    for (let frame = 0; frame < frames; frame += 1) {
      await new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    }
  }, count);
}

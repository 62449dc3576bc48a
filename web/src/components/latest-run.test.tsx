import { act, cleanup, render } from '@testing-library/preact';
import { useEffect, useState } from 'preact/hooks';
import { afterEach, describe, expect, it } from 'vitest';
import type { LatestRun } from './latest-run';
import { latestRun, useLatestRun } from './latest-run';
import { held } from '../testing/held';

// Starts one run per answer, in order, and records what each would apply.
async function settle(runs: LatestRun, answers: number, order: number[], cancelAfter?: number) {
  const applied: number[] = [];
  const pending = Array.from({ length: answers }, () => held<number>());
  const done = pending.map(({ promise }) => {
    const isLatest = runs.start();
    return promise.then((value) => {
      if (isLatest()) applied.push(value);
    });
  });
  for (const [step, index] of order.entries()) {
    if (step === cancelAfter) runs.cancel();
    pending[index]!.resolve(index);
    await pending[index]!.promise;
  }
  await Promise.all(done);
  return applied;
}

afterEach(cleanup);

describe('latestRun', () => {
  it.each([
    ['one run applies', 1, [0], undefined, [0]],
    [
      'the newer run answering first applies, the older one late does not',
      2,
      [1, 0],
      undefined,
      [1],
    ],
    ['the older run answering first does not apply, the newer one does', 2, [0, 1], undefined, [1]],
    ['of three, only the newest applies whatever the order', 3, [2, 0, 1], undefined, [2]],
    ['cancel drops every run started before it', 2, [1, 0], 0, []],
  ])('%s', async (_name, answers, order, cancelAfter, expected) => {
    expect(await settle(latestRun(), answers, order, cancelAfter)).toEqual(expected);
  });

  it('a run started after a cancel is the newest again', () => {
    const runs = latestRun();
    const before = runs.start();
    runs.cancel();
    const after = runs.start();
    expect([before(), after()]).toEqual([false, true]);
  });

  it('two helpers never supersede each other', () => {
    const a = latestRun();
    const b = latestRun();
    const first = a.start();
    b.start();
    expect(first()).toBe(true);
  });
});

describe('useLatestRun', () => {
  // Shows the answer of the newest request it was given.
  function Answer({ request }: { request: Promise<string> }) {
    const runs = useLatestRun();
    const [shown, setShown] = useState('nada');
    useEffect(() => {
      const isLatest = runs.start();
      void request.then((text) => {
        if (isLatest()) setShown(text);
      });
    }, [request, runs]);
    return <p>{shown}</p>;
  }

  it('an older request answering after a newer one does not replace it', async () => {
    const older = held<string>();
    const newer = held<string>();
    const view = render(<Answer request={older.promise} />);
    view.rerender(<Answer request={newer.promise} />);
    await act(async () => {
      newer.resolve('nueva');
      await newer.promise;
    });
    await act(async () => {
      older.resolve('vieja');
      await older.promise;
    });
    expect(view.container.textContent).toBe('nueva');
  });

  it('an answer that lands after the component unmounted applies nothing', async () => {
    const answer = held<string>();
    let applied: boolean | null = null;
    function Probe() {
      const runs = useLatestRun();
      useEffect(() => {
        const isLatest = runs.start();
        void answer.promise.then(() => {
          applied = isLatest();
        });
      }, [runs]);
      return null;
    }
    const view = render(<Probe />);
    view.unmount();
    answer.resolve('tarde');
    await answer.promise;
    await Promise.resolve();
    expect(applied).toBe(false);
  });

  it('keeps one helper across renders, so a re-render does not cancel a run', async () => {
    const answer = held<string>();
    const view = render(<Answer request={answer.promise} />);
    view.rerender(<Answer request={answer.promise} />);
    await act(async () => {
      answer.resolve('lista');
      await answer.promise;
    });
    expect(view.container.textContent).toBe('lista');
  });
});

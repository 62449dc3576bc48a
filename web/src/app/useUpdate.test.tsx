import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LOCAL_KEYS } from '../storage';
import type { UpdateState } from '../update/update-state';
import {
  loadUpdateState,
  runningReleaseMessage,
  UPDATE_STATE_DEFAULTS,
} from '../update/update-state';
import { UpdateCard } from './UpdateCard';
import type { UpdateServices } from './useUpdate';
import { useUpdate } from './useUpdate';

// A promise the test settles when it chooses.
function held<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

function Card({ services }: { services: UpdateServices }) {
  const [update, setUpdate] = useState<UpdateState>(loadUpdateState);
  const { check, install } = useUpdate(services, update, setUpdate);
  return <UpdateCard update={update} onCheck={check} onInstall={install} />;
}

const card = () => within(screen.getByRole('region', { name: 'Actualizacion' }));
const installButton = () => card().getByRole('button', { name: 'Instalar' }) as HTMLButtonElement;
const flush = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));

// What was stored before the restart into 0.2.0: the old version's view.
const INSTALLED: UpdateState = {
  currentVersion: '0.1.7',
  installState: 'installed',
  lastCheckedAt: '2026-12-15T10:00:00.000Z',
  latestVersion: '0.2.0',
  message: 'Update instalado; relanzando Tavimek.',
};
const OFFER: UpdateState = {
  ...INSTALLED,
  installState: 'available',
  message: 'Release torv2-v0.2.0 disponible para instalar desde GitHub.',
};

function services(overrides: Partial<UpdateServices> = {}): UpdateServices {
  return {
    runningVersion: async () => '0.2.0',
    checkForUpdates: vi.fn(async (currentVersion: string) => ({
      ...UPDATE_STATE_DEFAULTS,
      currentVersion,
      installState: 'unavailable' as const,
      message: 'No hay un release mas nuevo publicado.',
    })),
    installUpdate: vi.fn(async (state: UpdateState) => state),
    ...overrides,
  };
}

beforeEach(() => localStorage.clear());
afterEach(cleanup);

const store = (state: UpdateState) =>
  localStorage.setItem(LOCAL_KEYS.updateRuntime, JSON.stringify(state));

describe('the update card after a restart into a new version', () => {
  it.each<[string, UpdateState, string]>([
    ['a stored installation', INSTALLED, INSTALLED.message],
    ['a stored offer of the running version', OFFER, runningReleaseMessage('0.2.0')],
    [
      'an installation cut short after the bundle was replaced',
      {
        ...OFFER,
        installState: 'installing',
        message: 'Descargando e instalando update firmado...',
      },
      runningReleaseMessage('0.2.0'),
    ],
  ])('shows %s as installed, never as an offer', async (_case, stored, message) => {
    store(stored);
    const given = services();
    render(<Card services={given} />);
    await flush();
    expect(card().getByText(message)).toBeTruthy();
    expect(card().getByText('v0.2.0')).toBeTruthy();
    expect(installButton().disabled).toBe(true);
    expect(loadUpdateState()).toMatchObject({ currentVersion: '0.2.0', installState: 'installed' });

    fireEvent.click(card().getByRole('button', { name: 'Buscar' }));
    expect(given.checkForUpdates).toHaveBeenCalledWith('0.2.0');
  });

  // The host's answer and the user's first check race; in either order the
  // release that is running ends up shown as installed.
  it.each(['before', 'after'] as const)(
    'a check that re-offers the running version, answered %s the version arrives, is no offer',
    async (order) => {
      store(INSTALLED);
      const version = held<string>();
      const listing = held<UpdateState>();
      const given = services({
        runningVersion: () => version.promise,
        checkForUpdates: vi.fn(() => listing.promise),
      });
      render(<Card services={given} />);
      fireEvent.click(card().getByRole('button', { name: 'Buscar' }));
      expect(given.checkForUpdates).toHaveBeenCalledWith('0.1.7');

      const settle = [
        () => listing.resolve({ ...OFFER, lastCheckedAt: '2026-12-16T10:00:00.000Z' }),
        () => version.resolve('0.2.0'),
      ];
      if (order === 'after') settle.reverse();
      for (const step of settle) await act(async () => step());
      await flush();

      expect(card().getByText(runningReleaseMessage('0.2.0'))).toBeTruthy();
      expect(installButton().disabled).toBe(true);
      expect(loadUpdateState()).toMatchObject({
        currentVersion: '0.2.0',
        installState: 'installed',
      });
    },
  );

  it('keeps an offer of a newer release, compared against the running version', async () => {
    store({ ...OFFER, latestVersion: '0.3.0' });
    render(<Card services={services()} />);
    await flush();
    expect(installButton().disabled).toBe(false);
    expect(loadUpdateState()).toMatchObject({ currentVersion: '0.2.0', installState: 'available' });
  });
});

describe('two checks that overlap', () => {
  // Each check stores its own result when it ends (as the real one does).
  const stored = (state: UpdateState) => {
    store(state);
    return state;
  };
  const answer = (installState: 'available' | 'unavailable', latestVersion: string | null) => ({
    ...UPDATE_STATE_DEFAULTS,
    currentVersion: '0.2.0',
    installState,
    latestVersion,
    message: installState === 'available' ? 'Version 0.3.0 lista.' : 'Nada nuevo.',
  });

  it.each([
    ['the older check ends last', [0, 1]],
    ['the newer check ends last', [1, 0]],
  ] as const)('card and storage both keep the newer answer when %s', async (_case, order) => {
    const answers = [held<UpdateState>(), held<UpdateState>()];
    let call = 0;
    render(
      <Card
        services={services({
          checkForUpdates: () => answers[call++]!.promise.then(stored),
        })}
      />,
    );
    await flush();
    const checkButton = card().getByRole('button', { name: 'Buscar' });
    fireEvent.click(checkButton);
    fireEvent.click(checkButton);
    const outcomes = [answer('unavailable', null), answer('available', '0.3.0')];
    for (const index of order) {
      // The newer check (the second) answers "available"; settle in the given order.
      answers[index === 0 ? 1 : 0]!.resolve(outcomes[index === 0 ? 1 : 0]!);
      await flush();
    }
    expect(installButton().disabled).toBe(false);
    expect(loadUpdateState()).toMatchObject({ installState: 'available', latestVersion: '0.3.0' });
  });
});

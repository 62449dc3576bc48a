import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LOCAL_KEYS } from '../storage';
import type { InstallProgress } from '../update/install-progress';
import { DOWNLOAD_STARTING, STALL_AFTER_MS, STALLED_MESSAGE } from '../update/install-progress';
import type { ReportProgress } from '../update/update-flow';
import type { UpdateState } from '../update/update-state';
import {
  loadUpdateState,
  runningReleaseMessage,
  UPDATE_STATE_DEFAULTS,
} from '../update/update-state';
import { UpdateCard } from './UpdateCard';
import type { UpdateServices } from './useUpdate';
import { useUpdate } from './useUpdate';
import { held } from '../testing/held';

function Card({ services }: { services: UpdateServices }) {
  const [update, setUpdate] = useState<UpdateState>(loadUpdateState);
  const { check, install, progress } = useUpdate(services, update, setUpdate);
  return <UpdateCard update={update} progress={progress} onCheck={check} onInstall={install} />;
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

describe('the progress of an installation on the card', () => {
  // An installation the test drives: it reports what the test says and ends
  // when the test settles it.
  function heldInstall() {
    const end = held<UpdateState>();
    let report: ReportProgress = () => {};
    const installUpdate = vi.fn((_state: UpdateState, given?: ReportProgress) => {
      report = given ?? report;
      return end.promise;
    });
    return {
      installUpdate,
      report: (progress: InstallProgress) => act(() => report(progress)),
      /** Outside act(): for news to a card that is no longer there. */
      reportLate: (progress: InstallProgress) => report(progress),
      end,
    };
  }
  const MB = 1e6;
  const downloading = (received: number, total: number | null): InstallProgress => ({
    ...DOWNLOAD_STARTING,
    received,
    total,
  });
  const bar = () => card().queryByRole('progressbar', { name: 'Progreso de la actualizacion' });

  async function startInstall(services_: UpdateServices) {
    store({ ...OFFER, latestVersion: '0.3.0' });
    render(<Card services={services_} />);
    await flush();
    fireEvent.click(installButton());
  }

  it('shows each phase, the percentage and the size, then the outcome alone', async () => {
    const install = heldInstall();
    await startInstall(services({ installUpdate: install.installUpdate }));

    await install.report(downloading(0, null));
    expect(card().getByText('Descargando')).toBeTruthy();
    expect(bar()?.getAttribute('aria-valuenow')).toBeNull();

    await install.report(downloading(21 * MB, 50 * MB));
    expect(card().getByText('Descargando 42 %')).toBeTruthy();
    expect(card().getByText('21.0 de 50.0 MB')).toBeTruthy();
    expect(bar()?.getAttribute('aria-valuenow')).toBe('42');

    for (const [phase, text] of [
      ['verifying', 'Verificando firma'],
      ['installing', 'Instalando'],
      ['restarting', 'Reiniciando'],
    ] as const) {
      await install.report({ ...downloading(50 * MB, 50 * MB), phase });
      expect(card().getByText(text)).toBeTruthy();
      expect(bar()?.getAttribute('aria-valuenow')).toBeNull();
    }

    await act(async () =>
      install.end.resolve({ ...OFFER, installState: 'error', message: 'update_install_failed:x' }),
    );
    await flush();
    expect(card().getByText('update_install_failed:x')).toBeTruthy();
    expect(bar()).toBeNull();
    // A piece the host sent before it answered, delivered after: dropped.
    await install.report(downloading(49 * MB, 50 * MB));
    expect(bar()).toBeNull();
  });

  it('ignores news that arrives after its installation ended or after a newer check', async () => {
    const install = heldInstall();
    const check = held<UpdateState>();
    await startInstall(
      services({ installUpdate: install.installUpdate, checkForUpdates: () => check.promise }),
    );
    await install.report(downloading(5 * MB, 50 * MB));
    expect(bar()).not.toBeNull();

    // A newer check starts while the download runs: the card is the check's now.
    fireEvent.click(card().getByRole('button', { name: 'Buscar' }));
    expect(bar()).toBeNull();
    await install.report(downloading(30 * MB, 50 * MB));
    expect(bar()).toBeNull();

    // The old installation ends, then its host sends one more piece.
    await act(async () => install.end.resolve({ ...OFFER, installState: 'error', message: 'x' }));
    await install.report(downloading(40 * MB, 50 * MB));
    expect(bar()).toBeNull();
    expect(card().getByText('Buscando release publicado...')).toBeTruthy();
  });

  it('drops news that arrives after the card is gone, leaving no clock behind', async () => {
    const install = heldInstall();
    await startInstall(services({ installUpdate: install.installUpdate }));
    vi.useFakeTimers();
    try {
      cleanup();
      const timers = vi.getTimerCount();
      install.reportLate(downloading(30 * MB, 50 * MB));
      expect(vi.getTimerCount()).toBe(timers);
    } finally {
      vi.useRealTimers();
    }
  });

  it('says a download is stalled after a while without news, until news comes', async () => {
    const install = heldInstall();
    await startInstall(services({ installUpdate: install.installUpdate }));
    // The stall clock starts with the news below.
    vi.useFakeTimers();
    try {
      await install.report(downloading(10 * MB, 50 * MB));
      await act(() => {
        vi.advanceTimersByTime(STALL_AFTER_MS - 1);
      });
      expect(card().queryByRole('status')).toBeNull();
      await act(() => {
        vi.advanceTimersByTime(1);
      });
      expect(card().getByRole('status').textContent).toBe(STALLED_MESSAGE);
      expect(card().getByText('Descargando 20 %')).toBeTruthy();

      await install.report(downloading(11 * MB, 50 * MB));
      expect(card().queryByRole('status')).toBeNull();
      expect(card().getByText('Descargando 22 %')).toBeTruthy();

      // Checking the signature is the host's work, not a stalled download.
      await install.report({ ...downloading(50 * MB, 50 * MB), phase: 'verifying' });
      await act(() => {
        vi.advanceTimersByTime(STALL_AFTER_MS * 2);
      });
      expect(card().queryByRole('status')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});

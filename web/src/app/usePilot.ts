// The pilot tenant of the top bar and the sidebar's status line.
//
// The status line shows the selected tenant's `detail` until the session
// probe gives a reading for that same tenant; the probe runs after the first
// render and again whenever the tenant's `key` or `detail` changes, and only
// the newest run's answer is kept. A reading is remembered together with the
// tenant it was made for, so switching tenants shows the new `detail` in the
// very render that switches.
import { useCallback, useEffect, useLayoutEffect, useState } from 'preact/hooks';
import {
  createLocalProject,
  currentPilotSelection,
  loadPilotTenants,
  selectPilotTenant,
} from '../storage';
import type { PilotSelection, PilotTenant } from '../storage';
import type { SessionProbe } from './session-probe';

interface SessionReading {
  readonly key: string;
  readonly detail: string;
  readonly text: string;
}

export interface PilotControls {
  readonly tenants: readonly PilotTenant[];
  readonly selection: PilotSelection;
  readonly statusLine: string;
  readonly newProjectName: string;
  selectTenant(key: string): void;
  setNewProjectName(name: string): void;
  addProject(): void;
}

export function usePilot(probe: SessionProbe): PilotControls {
  const [tenants, setTenants] = useState<readonly PilotTenant[]>(loadPilotTenants);
  const [selection, setSelection] = useState<PilotSelection>(currentPilotSelection);
  const [newProjectName, setNewProjectName] = useState('');
  const [reading, setReading] = useState<SessionReading | null>(null);
  const { key, detail } = selection.tenant;

  // Each run first puts the tenant's detail back (before the next paint, so
  // an earlier reading of a tenant chosen again never shows), then asks.
  useLayoutEffect(() => {
    setReading(null);
    void probe.run().then((text) => {
      if (text !== null) setReading({ key, detail, text });
    });
  }, [probe, key, detail]);

  useEffect(() => () => probe.cancel(), [probe]);

  const selectTenant = useCallback((next: string) => setSelection(selectPilotTenant(next)), []);

  const addProject = useCallback(() => {
    const created = createLocalProject(newProjectName);
    if (!created.ok) return;
    setSelection(created.value);
    setTenants(loadPilotTenants());
    setNewProjectName('');
  }, [newProjectName]);

  const current = reading !== null && reading.key === key && reading.detail === detail;
  return {
    tenants,
    selection,
    statusLine: current ? reading.text : detail,
    newProjectName,
    selectTenant,
    setNewProjectName,
    addProject,
  };
}

// For tests: what the backend client answers when no backend address is
// configured, the state every screen starts from on the sample day.
import type { BackendResult } from '../backend';
import { BACKEND_URL_NOT_CONFIGURED, makeSourceHealth } from '../backend';

export const UNCONFIGURED_BACKEND: BackendResult = Object.freeze({
  ok: false,
  error: BACKEND_URL_NOT_CONFIGURED,
  mode: 'fixture',
  readState: 'pending',
  responseMode: 'fixture',
  sourceHealth: makeSourceHealth('disconnected'),
  status: null,
});

// For tests: what the backend client answers when no backend address is
// configured, the state every screen starts from on the sample day.
import type { BackendResult } from '../backend';
import { notConfigured } from '../backend';

export const UNCONFIGURED_BACKEND: BackendResult = Object.freeze(notConfigured());

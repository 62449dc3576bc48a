// Tenant: a company on the platform.
import * as v from 'valibot';
import { TenantId } from './ids';
import { DateTime, Text1 } from './primitives';

export const Tenant = v.object({
  id: TenantId,
  name: Text1,
  /** Short URL-safe name. */
  slug: Text1,
  created_at: DateTime,
});
export type Tenant = v.InferOutput<typeof Tenant>;

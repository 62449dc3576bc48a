// Scope: the reach of a thread or turn.
import * as v from 'valibot';
import { ScopeLevel } from './enums';
import { AreaId, PersonId, TeamId } from './ids';
import { nullableField } from './primitives';

export const Scope = v.object({
  level: ScopeLevel,
  area_id: nullableField(AreaId),
  team_id: nullableField(TeamId),
  person_id: nullableField(PersonId),
});
export type Scope = v.InferOutput<typeof Scope>;

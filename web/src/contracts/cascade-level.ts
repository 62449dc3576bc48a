// CascadeLevel: how deep the AI runtime escalated a turn, C1 (cheapest) to
// C6. Upper-case on the wire, like risk classes.
import * as v from 'valibot';

export const CascadeLevel = v.picklist(['C1', 'C2', 'C3', 'C4', 'C5', 'C6']);
export type CascadeLevel = v.InferOutput<typeof CascadeLevel>;

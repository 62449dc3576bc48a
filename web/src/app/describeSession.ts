// The sidebar's reading of a session probe answer (GET /v1/session).
//
// Pure; never throws. The answer is outside data: only the members named
// here are read, each checked for its type, and the result is plain text.
// `null` means "leave the status line as it is".

export const MISSING_MEMBERSHIP_LINE =
  'Sin membresia real para este actor; falta crear persona y membresia.';

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// Counts are optional; anything but a finite number reads as 0.
function countOf(readiness: Record<string, unknown>, member: string): number {
  const value = readiness[member];
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

/**
 * "Sesion snapshot: owner + supervisor; 4 families; 2 puntos." for an answer
 * with `roles` and `pilot_readiness`; the missing-membership sentence when
 * `membership_status` is "missing" (whatever else the answer holds); null for
 * an answer without roles or readiness.
 */
export function describeSession(data: unknown): string | null {
  if (!isObject(data)) return null;
  if (data.membership_status === 'missing') return MISSING_MEMBERSHIP_LINE;
  const { roles, pilot_readiness: readiness } = data;
  if (!Array.isArray(roles) || !isObject(readiness)) return null;
  // Role entries that are not texts are skipped rather than stringified.
  const named = roles.filter((role): role is string => typeof role === 'string');
  const roleText = named.length ? named.join(' + ') : 'sin rol';
  const families = countOf(readiness, 'field_families_count');
  const points = countOf(readiness, 'registration_points_count');
  return `Sesion snapshot: ${roleText}; ${families} families; ${points} puntos.`;
}

// Locales: the two supported interface languages, the reserved (and
// disabled) slots for later ones, and the tenant's and each person's choice.
import * as v from 'valibot';
import { PersonId, TenantId } from './ids';
import { DateTime, nullableField } from './primitives';
import { validate } from './validation';

export const SupportedLocale = v.picklist(['es', 'en']);
export type SupportedLocale = v.InferOutput<typeof SupportedLocale>;

export const LocaleSlot = v.strictObject({
  locale: v.pipe(v.string(), v.minLength(2, 'expected at least 2 characters')),
  // A slot is a reservation only; enabling a language means making it a SupportedLocale.
  enabled: v.literal(false),
});
export type LocaleSlot = v.InferOutput<typeof LocaleSlot>;

/** The nine reserved locales, all disabled, in their fixed order; frozen. */
export const reservedLocaleSlots: readonly Readonly<LocaleSlot>[] = Object.freeze(
  validate(
    v.array(LocaleSlot),
    ['zh', 'ja', 'de', 'fr', 'it', 'pt', 'nl', 'ru', 'hi'].map((locale) => ({
      locale,
      enabled: false,
    })),
    'LocaleSlot',
  ).map((slot) => Object.freeze(slot)),
);

export const TenantLocaleSetting = v.strictObject({
  tenant_id: TenantId,
  default_locale: SupportedLocale,
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type TenantLocaleSetting = v.InferOutput<typeof TenantLocaleSetting>;

export const PersonLocaleSetting = v.strictObject({
  tenant_id: TenantId,
  person_id: PersonId,
  locale: SupportedLocale,
  created_at: DateTime,
  updated_at: nullableField(DateTime),
});
export type PersonLocaleSetting = v.InferOutput<typeof PersonLocaleSetting>;

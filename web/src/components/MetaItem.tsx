// A named value inside a card: a small upper-case name over its value
// ("Hora" 09:00, "Regla" ..., "Key-ref" ...).
export interface MetaItemProps {
  readonly name: string;
  readonly value: string;
  /** Drawn as a rounded chip rather than a plain pair. */
  readonly chip?: boolean;
}

export function MetaItem({ name, value, chip }: MetaItemProps) {
  return (
    <div class={chip ? 'meta-item meta-chip' : 'meta-item'}>
      <span class="meta-name">{name}</span>
      <strong>{value}</strong>
    </div>
  );
}

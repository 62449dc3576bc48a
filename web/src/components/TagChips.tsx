// A row of tag chips (decision chips, report sources, grant permissions,
// allowed blocks), in the order given.
export interface TagChipsProps {
  readonly items: readonly string[];
  readonly label?: string;
  readonly blue?: boolean;
}

export function TagChips({ items, label, blue }: TagChipsProps) {
  return (
    <ul class="tag-chips" aria-label={label}>
      {items.map((item, index) => (
        <li key={index} class={blue ? 'tag-chip blue' : 'tag-chip'}>
          {item}
        </li>
      ))}
    </ul>
  );
}

interface LogoMarkProps {
  class?: string;
}

/** The Tavimek mark: a ring crossed by an axis carrying two nodes and a pivot. */
export function LogoMark(props: LogoMarkProps) {
  return (
    <svg class={props.class} viewBox="0 0 308 256" role="img" aria-label="Tavimek logo">
      <circle class="mark-stroke" cx="154" cy="128" r="120" />
      <rect class="mark-axis" x="0" y="123.5" width="308" height="9" rx="4.5" />
      <circle class="mark-node" cx="92.4" cy="128" r="18" />
      <circle class="mark-node" cx="138.6" cy="128" r="18" />
      <circle class="mark-pivot" cx="215.6" cy="128" r="18" />
    </svg>
  );
}

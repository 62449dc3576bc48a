// Our icons must draw exactly what the icon package's components draw: same
// shapes, same attributes, same accessibility. The one difference allowed is
// the package's own class names ("lucide lucide-<name>"), which nothing styles.
import { cleanup, render } from '@testing-library/preact';
import * as lucide from 'lucide-preact';
import type { ComponentType } from 'preact';
import { afterEach, describe, expect, it } from 'vitest';
import * as icons from './icons';

type AnyIcon = ComponentType<Record<string, unknown>>;

// An element as plain data, attributes sorted, so attribute order and the
// package's class names do not count.
interface Drawn {
  readonly tag: string;
  readonly attributes: Record<string, string>;
  readonly children: readonly Drawn[];
}

function drawn(element: Element): Drawn {
  const attributes: Record<string, string> = {};
  for (const { name, value } of [...element.attributes].sort((a, b) =>
    a.name.localeCompare(b.name),
  )) {
    if (name === 'class') {
      const own = value.split(' ').filter((c) => c !== 'lucide' && !c.startsWith('lucide-'));
      if (own.length > 0) attributes[name] = own.join(' ');
    } else attributes[name] = value;
  }
  return {
    tag: element.tagName.toLowerCase(),
    attributes,
    children: [...element.children].map(drawn),
  };
}

function draw(Icon: AnyIcon, props: Record<string, unknown>): Drawn {
  const { container } = render(<Icon {...props} />);
  const svg = container.firstElementChild!;
  const result = drawn(svg);
  cleanup();
  return result;
}

const ours = Object.entries(icons) as [string, AnyIcon][];
const theirs = lucide as unknown as Record<string, AnyIcon | undefined>;

afterEach(cleanup);

describe('icons', () => {
  it('covers every icon the page draws (the module exports icons only)', () => {
    expect(ours.length).toBeGreaterThan(0);
    for (const [name] of ours) expect(theirs[name], name).toBeTypeOf('function');
  });

  const propSets: readonly [string, Record<string, unknown>][] = [
    ['no props: 24 px, decorative', {}],
    ['a size and a class', { size: 18, class: 'state-icon' }],
    ['explicitly hidden', { size: 14, 'aria-hidden': 'true' }],
    ['named: announced, not hidden', { size: 16, 'aria-label': 'Alertas' }],
    ['a role', { role: 'img', 'aria-label': 'Mapa' }],
  ];

  describe.each(propSets)('%s', (_, props) => {
    it.each(ours)('%s draws what the package draws', (name, Icon) => {
      const expected = draw(theirs[name]!, props);
      expect(expected.children.length).toBeGreaterThan(0);
      expect(draw(Icon, props)).toEqual(expected);
    });
  });

  it('is hidden from assistive tech by default and named when labelled', () => {
    const { container } = render(<icons.TriangleAlert aria-label="Alertas" />);
    const svg = container.querySelector('svg')!;
    expect(svg.getAttribute('aria-hidden')).toBeNull();
    expect(svg.getAttribute('aria-label')).toBe('Alertas');
    cleanup();
    const hidden = render(<icons.TriangleAlert />).container.querySelector('svg')!;
    expect(hidden.getAttribute('aria-hidden')).toBe('true');
  });
});

// What the cascade between our stylesheets looks like, read with postcss:
// which selectors are declared in more than one file, and which declarations
// of a later file re-declare a property an earlier file already set for the
// same selector in the same media context (so that the import order, not
// the rule, decides the look). Vite emits the page's CSS in import order.

import postcss, { type AtRule, type Rule } from 'postcss';

export interface Stylesheet {
  readonly file: string;
  readonly css: string;
}

const normalise = (selector: string) => selector.replace(/\s+/g, ' ').trim();

function mediaContext(rule: Rule): string {
  const context: string[] = [];
  for (let node = rule.parent; node && node.type === 'atrule'; node = node.parent) {
    const atRule = node as AtRule;
    context.unshift(`@${atRule.name} ${atRule.params}`);
  }
  return context.join(' ');
}

// Keyframe steps are not selectors, and a rule that only declares custom
// properties sets token values rather than a look.
function styleRules(sheet: Stylesheet): Rule[] {
  const rules: Rule[] = [];
  postcss.parse(sheet.css, { from: sheet.file }).walkRules((rule) => {
    const parent = rule.parent;
    if (parent?.type === 'atrule' && /keyframes$/.test((parent as AtRule).name)) return;
    const declarations = rule.nodes.filter((node) => node.type === 'decl');
    if (declarations.every((declaration) => declaration.prop.startsWith('--'))) return;
    rules.push(rule);
  });
  return rules;
}

/** Every selector declared in more than one stylesheet, with those files in order. */
export function sharedSelectors(sheets: readonly Stylesheet[]): Map<string, string[]> {
  const files = new Map<string, string[]>();
  for (const sheet of sheets) {
    for (const rule of styleRules(sheet)) {
      for (const selector of rule.selectors.map(normalise)) {
        const list = files.get(selector) ?? [];
        if (!list.includes(sheet.file)) list.push(sheet.file);
        files.set(selector, list);
      }
    }
  }
  return new Map([...files].filter(([, list]) => list.length > 1));
}

/** "selector { property }" set again by a later stylesheet, in the same media context. */
export function laterOverrides(sheets: readonly Stylesheet[]): string[] {
  const firstSetIn = new Map<string, string>();
  const overrides: string[] = [];
  for (const sheet of sheets) {
    for (const rule of styleRules(sheet)) {
      const context = mediaContext(rule);
      for (const node of rule.nodes) {
        if (node.type !== 'decl') continue;
        for (const selector of rule.selectors.map(normalise)) {
          const key = `${context ? `${context} ` : ''}${selector} { ${node.prop} }`;
          const earlier = firstSetIn.get(key);
          if (earlier === undefined) firstSetIn.set(key, sheet.file);
          else if (earlier !== sheet.file) overrides.push(`${key}: ${earlier}, then ${sheet.file}`);
        }
      }
    }
  }
  return overrides;
}

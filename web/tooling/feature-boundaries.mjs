// ESLint rule: a feature folder does not import another one. Features are
// the folders of src/screens (one per module the user sees) and
// src/overlays; what two features share belongs in a layer below them
// (components, status, sample-day, ...), and only the frame (src/app)
// puts features together.
import { dirname, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const SRC = resolve(dirname(fileURLToPath(import.meta.url)), '../src');

/** The feature a file or module path belongs to, or null outside every feature. */
export function featureOf(path) {
  const parts = relative(SRC, path).split(sep);
  if (parts[0] === '..' || parts.length < 2) return null;
  if (parts[0] === 'screens') return `screens/${parts[1]}`;
  if (parts[0] === 'overlays') return 'overlays';
  return null;
}

export const featureBoundaries = {
  meta: {
    type: 'problem',
    docs: { description: 'A feature folder does not import another feature folder.' },
    messages: {
      crossing:
        '{{from}} imports {{to}}: features do not import each other; move what both need to a layer below.',
    },
    schema: [],
  },
  create(context) {
    const from = featureOf(context.filename);
    if (!from) return {};
    const check = (source) => {
      if (!source || typeof source.value !== 'string' || !source.value.startsWith('.')) return;
      const to = featureOf(resolve(dirname(context.filename), source.value));
      if (to && to !== from)
        context.report({ node: source, messageId: 'crossing', data: { from, to } });
    };
    return {
      ImportDeclaration: (node) => check(node.source),
      ExportNamedDeclaration: (node) => check(node.source),
      ExportAllDeclaration: (node) => check(node.source),
      ImportExpression: (node) => check(node.source),
    };
  },
};

export default { rules: { 'feature-boundaries': featureBoundaries } };

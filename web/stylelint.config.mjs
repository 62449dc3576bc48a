// Stylesheet rules. Colours live only in src/styles/tokens.css: every other
// stylesheet names them through var(), so a theme is a set of token values.
/** @type {import('stylelint').Config} */
export default {
  rules: {
    'no-duplicate-selectors': true,
    'no-descending-specificity': true,
    'property-no-unknown': true,
    'declaration-block-no-duplicate-properties': true,
    'color-no-hex': true,
    'color-named': 'never',
    'function-disallowed-list': [
      'rgb',
      'rgba',
      'hsl',
      'hsla',
      'hwb',
      'lab',
      'lch',
      'oklab',
      'oklch',
    ],
  },
  overrides: [
    {
      files: ['src/styles/tokens.css'],
      rules: { 'color-no-hex': null, 'function-disallowed-list': null },
    },
  ],
};

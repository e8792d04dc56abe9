import type { Config } from 'tailwindcss';
import colors from 'tailwindcss/colors';

// A grey scale of our own, given as RGB channels so that opacity modifiers (bg-gray-900/95) work.
const gray = Object.fromEntries(
  Object.entries({
    50: '245 247 250',
    100: '233 236 243',
    200: '204 211 224',
    300: '166 175 193',
    400: '139 147 166',
    500: '91 100 121',
    600: '59 66 86',
    700: '27 33 48',
    800: '17 23 37',
    900: '10 13 21',
    950: '5 7 12',
  }).map(([shade, rgb]) => [shade, `rgb(${rgb} / <alpha-value>)`]),
);

export default {
  // Every source file of every folder, so a folder added later is read without a change here.
  content: ['./index.html', './**/*.{ts,tsx}', '!./node_modules/**', '!./dist/**'],
  theme: {
    extend: {
      colors: {
        gray,
        primary: colors.blue,
        'surface-raised': 'rgb(17 23 37 / <alpha-value>)',
      },
      borderColor: {
        DEFAULT: 'rgb(204 211 224 / <alpha-value>)',
      },
      fontFamily: {
        display: ['Marcellus', 'ui-serif', 'Georgia', 'serif'],
      },
    },
  },
  plugins: [],
  // The defaults the composed utilities (shadows, rings, transforms) read are set on the elements
  // that use them, not on every element and pseudo-element of the page: on a week of a thousand
  // blocks, resolving them everywhere was a large part of drawing the grid.
  experimental: { optimizeUniversalDefaults: true },
} satisfies Config;

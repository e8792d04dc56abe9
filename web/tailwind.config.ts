import type { Config } from 'tailwindcss';

export default {
  content: ['./index.html', './shell/**/*.{ts,tsx}', './account/**/*.{ts,tsx}', './planning/**/*.{ts,tsx}'],
  theme: { extend: {} },
  plugins: [],
} satisfies Config;

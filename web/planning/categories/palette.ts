// One colour table for every view that draws a category, so a category looks the same
// everywhere. Class names are written out whole so the style sheet keeps them.

export const categoryColorKeys = [
  'blue',
  'green',
  'purple',
  'orange',
  'pink',
  'indigo',
  'teal',
  'red',
  'yellow',
  'cyan',
] as const;

export type CategoryColorKey = (typeof categoryColorKeys)[number];

export interface CategoryPalette {
  accent: string;
  border: string;
  bg: string;
  bgSoft: string;
  text: string;
}

export const categoryPalette: Record<CategoryColorKey, CategoryPalette> = {
  blue: {
    accent: 'bg-blue-500',
    border: 'border-blue-500',
    bg: 'bg-blue-500/60',
    bgSoft: 'bg-blue-500/25',
    text: 'text-blue-300',
  },
  green: {
    accent: 'bg-green-500',
    border: 'border-green-500',
    bg: 'bg-green-500/60',
    bgSoft: 'bg-green-500/25',
    text: 'text-green-300',
  },
  purple: {
    accent: 'bg-purple-500',
    border: 'border-purple-500',
    bg: 'bg-purple-500/60',
    bgSoft: 'bg-purple-500/25',
    text: 'text-purple-300',
  },
  orange: {
    accent: 'bg-orange-500',
    border: 'border-orange-500',
    bg: 'bg-orange-500/60',
    bgSoft: 'bg-orange-500/25',
    text: 'text-orange-300',
  },
  pink: {
    accent: 'bg-pink-500',
    border: 'border-pink-500',
    bg: 'bg-pink-500/60',
    bgSoft: 'bg-pink-500/25',
    text: 'text-pink-300',
  },
  indigo: {
    accent: 'bg-indigo-500',
    border: 'border-indigo-500',
    bg: 'bg-indigo-500/60',
    bgSoft: 'bg-indigo-500/25',
    text: 'text-indigo-300',
  },
  teal: {
    accent: 'bg-teal-500',
    border: 'border-teal-500',
    bg: 'bg-teal-500/60',
    bgSoft: 'bg-teal-500/25',
    text: 'text-teal-300',
  },
  red: {
    accent: 'bg-red-500',
    border: 'border-red-500',
    bg: 'bg-red-500/60',
    bgSoft: 'bg-red-500/25',
    text: 'text-red-300',
  },
  yellow: {
    accent: 'bg-yellow-500',
    border: 'border-yellow-500',
    bg: 'bg-yellow-500/60',
    bgSoft: 'bg-yellow-500/25',
    text: 'text-yellow-300',
  },
  cyan: {
    accent: 'bg-cyan-500',
    border: 'border-cyan-500',
    bg: 'bg-cyan-500/60',
    bgSoft: 'bg-cyan-500/25',
    text: 'text-cyan-300',
  },
};

export function isCategoryColorKey(value: unknown): value is CategoryColorKey {
  return typeof value === 'string' && (categoryColorKeys as readonly string[]).includes(value);
}

/** A stable key from any text: the sum of its UTF-16 code units, modulo the palette size. */
export function colorKeyForName(text: string): CategoryColorKey {
  let sum = 0;
  for (let i = 0; i < text.length; i += 1) sum += text.charCodeAt(i);
  return categoryColorKeys[sum % categoryColorKeys.length] ?? 'blue';
}

export function paletteForKey(key: CategoryColorKey): CategoryPalette {
  return categoryPalette[key];
}

export function paletteForName(text: string): CategoryPalette {
  return paletteForKey(colorKeyForName(text));
}

/**
 * An explicit palette colour wins; otherwise the colour comes from the category's id (stable
 * per category), and only a name that is not a category yet is coloured from the name.
 */
export function resolveCategoryPalette(
  categoryId?: string | null,
  name?: string | null,
  color?: string | null,
): CategoryPalette {
  if (color && isCategoryColorKey(color)) return paletteForKey(color);
  if (categoryId) return paletteForName(categoryId);
  return paletteForName(name ?? '');
}

export function categoryAccentClass(
  categoryId?: string | null,
  name?: string | null,
  color?: string | null,
): string {
  return resolveCategoryPalette(categoryId, name, color).accent;
}

// Category names are matched ignoring letter case (accents count), as the backend does.
import type { Category } from '../data/records';

export function categoryNameKey(name: string): string {
  return name.toLowerCase();
}

export function sameCategoryName(a: string, b: string): boolean {
  return categoryNameKey(a) === categoryNameKey(b);
}

export function findCategoryByName(categories: readonly Category[], name: string): Category | undefined {
  const key = categoryNameKey(name);
  return categories.find((category) => categoryNameKey(category.name) === key);
}

/** The id of the default category, or null when none is marked. */
export function defaultCategoryId(categories: readonly Category[]): string | null {
  return categories.find((category) => category.isDefault)?.id ?? null;
}

export const FALLBACK_CATEGORY_NAME = 'Geral';

/** Where a task goes when the user picks no category: the default category, else "Geral". */
export function defaultCategoryName(categories: readonly Category[]): string {
  return categories.find((category) => category.isDefault)?.name ?? FALLBACK_CATEGORY_NAME;
}

import type { Category } from '../data/records';

export const FALLBACK_CATEGORY_NAME = 'Geral';

/** Where a task goes when the user picks no category. */
export function defaultCategoryName(categories: readonly Category[]): string {
  return categories.find((category) => category.isDefault)?.name ?? FALLBACK_CATEGORY_NAME;
}

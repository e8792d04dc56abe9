import { z } from 'zod';
import { apiClient } from '../../account/apiClient';
import type { CategoryColorKey } from '../categories/palette';
import { withFixedError, withLoggedError } from './failure';
import { categorySchema, type Category } from './records';
import { idSegment } from './servicePath';

async function patchCategory(id: string, changes: Record<string, unknown>): Promise<Category> {
  const { data } = await apiClient.patch<unknown>(`/categories/${idSegment(id)}`, changes);
  return categorySchema.parse(data);
}

export const categoryService = {
  listCategories(): Promise<Category[]> {
    return withFixedError('Error fetching categories:', 'Failed to fetch categories', async () => {
      const { data } = await apiClient.get<unknown>('/categories');
      return z.array(categorySchema).parse(data);
    });
  },

  createCategory(name: string, color?: CategoryColorKey | null): Promise<Category> {
    return withFixedError('Error creating category:', 'Failed to create category', async () => {
      const body: { name: string; color?: string } = { name };
      if (color) body.color = color;
      const { data } = await apiClient.post<unknown>('/categories', body);
      return categorySchema.parse(data);
    });
  },

  renameCategory(id: string, name: string): Promise<Category> {
    return withLoggedError('Error renaming category:', () => patchCategory(id, { name }));
  },

  setCategoryColor(id: string, color: CategoryColorKey): Promise<Category> {
    return withLoggedError('Error updating category color:', () => patchCategory(id, { color }));
  },

  /** A 409 means the category is still used by tasks or schedules; callers read the status. */
  deleteCategory(id: string): Promise<void> {
    return withLoggedError('Error deleting category:', async () => {
      await apiClient.delete(`/categories/${idSegment(id)}`);
    });
  },

  setDefault(id: string, isDefault: boolean): Promise<Category> {
    return withLoggedError('Error setting default category:', () => patchCategory(id, { isDefault }));
  },
};

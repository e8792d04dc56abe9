export { CategoryColorChip } from './CategoryColorChip';
export type { CategoryColorChipProps } from './CategoryColorChip';
export { CategoryEditor } from './CategoryEditor';
export type { CategoryEditorProps } from './CategoryEditor';
export { CategoryPicker } from './CategoryPicker';
export type { CategoryPickerProps } from './CategoryPicker';
export { CategoryRow } from './CategoryRow';
export type { CategoryRowProps, CategorySize } from './CategoryRow';
export { useCategoryActions, categoryMessages } from './useCategoryActions';
export type { CategoryActions } from './useCategoryActions';
export {
  categoryNameKey,
  findCategoryByName,
  sameCategoryName,
  defaultCategoryId,
  defaultCategoryName,
} from './categoryNames';

// Renaming a category from the task list (a group header or a row's menu): one rename at a time
// in the whole panel; a failure opens it again with the typed name and, for a header, the reason.
import { useTaskList } from './TaskListContext';

export function useCategoryRename(prefix: string) {
  const { ui, changes } = useTaskList();
  const { categoryRename, setCategoryRename } = ui;
  const scopeFor = (categoryId: string) => `${prefix}:${categoryId}`;
  return {
    scopeFor,
    isOpen: (categoryId: string) => categoryRename?.scope === scopeFor(categoryId),
    start: (categoryId: string, name: string) =>
      setCategoryRename({ scope: scopeFor(categoryId), name, error: '' }),
    type: (name: string) => categoryRename && setCategoryRename({ ...categoryRename, name }),
    cancel: () => setCategoryRename(null),
    commit(categoryId: string) {
      const typed = categoryRename?.scope === scopeFor(categoryId) ? categoryRename.name : '';
      setCategoryRename(null);
      void changes.renameCategory(categoryId, typed).then((error) => {
        if (error) setCategoryRename({ scope: scopeFor(categoryId), name: typed.trim(), error });
      });
    },
  };
}

// Typing new tasks into the backlog: Enter creates, Escape and "Cancelar" discard, and leaving the
// field creates (or closes the blank forms) 200 ms later, unless a menu of the form was open.
import { useCallback, useEffect, useMemo, useRef, type FocusEvent } from 'react';
import { isAddFormMenuTarget } from './menuCloseRule';
import type { TaskListChanges } from './useTaskListChanges';
import { emptyTypedTask, type TaskListUi, type TypedTask } from './useTaskListUi';

const BLUR_DELAY_MS = 200;

export interface AddTaskFlow {
  /** Creates the typed task in the category and keeps the forms open for the next one. */
  create: (categoryName: string) => void;
  /** Closes both forms and resets the typed task, its category and the menus. */
  discard: () => void;
  /** The bottom form's "Cancelar": as `discard`, but an open inline form stays open. */
  cancelBottom: () => void;
  onFieldFocus: () => void;
  onFieldBlur: (event: FocusEvent<HTMLInputElement>) => void;
}

export function useAddTask(ui: TaskListUi, changes: TaskListChanges, defaultName: string): AddTaskFlow {
  const pendingBlur = useRef<ReturnType<typeof setTimeout> | null>(null);
  const cancelPendingBlur = useCallback(() => {
    if (pendingBlur.current !== null) clearTimeout(pendingBlur.current);
    pendingBlur.current = null;
  }, []);
  useEffect(() => cancelPendingBlur, [cancelPendingBlur]);

  const {
    typedTask,
    inlineGroup,
    bottomOpen,
    bottomCategory,
    durationMenu,
    bottomCategoryMenuOpen,
    setTypedTask,
    setOpenMenu,
    setInlineGroup,
    setBottomOpen,
    setBottomCategory,
    pressClosedMenus,
  } = ui;

  return useMemo(() => {
    const createFrom = (categoryName: string, typed: TypedTask) => {
      if (!typed.name.trim()) return;
      setTypedTask(emptyTypedTask);
      setOpenMenu(null);
      changes.createTask(categoryName, typed);
    };
    const create = (categoryName: string) => {
      cancelPendingBlur();
      createFrom(categoryName, typedTask);
    };
    const cancelBottom = () => {
      cancelPendingBlur();
      setBottomOpen(false);
      setTypedTask(emptyTypedTask);
      setBottomCategory(defaultName);
      setOpenMenu(null);
    };
    const discard = () => {
      cancelBottom();
      setInlineGroup(null);
    };
    const formMenuOpen =
      (durationMenu !== null && !durationMenu.startsWith('row:')) || bottomCategoryMenuOpen;
    return {
      create,
      discard,
      cancelBottom,
      onFieldFocus: cancelPendingBlur,
      onFieldBlur(event) {
        if (isAddFormMenuTarget(event.relatedTarget)) return;
        // The values of this moment, not of 200 ms later.
        const menuWasOpen = formMenuOpen || pressClosedMenus();
        const typed = typedTask;
        const inline = inlineGroup;
        const bottom = bottomOpen ? bottomCategory : null;
        cancelPendingBlur();
        pendingBlur.current = setTimeout(() => {
          pendingBlur.current = null;
          if (menuWasOpen) return;
          if (!typed.name.trim()) {
            discard();
            return;
          }
          const category = inline ?? bottom;
          if (category !== null) createFrom(category, typed);
        }, BLUR_DELAY_MS);
      },
    };
  }, [
    typedTask,
    inlineGroup,
    bottomOpen,
    bottomCategory,
    durationMenu,
    bottomCategoryMenuOpen,
    setTypedTask,
    setOpenMenu,
    setInlineGroup,
    setBottomOpen,
    setBottomCategory,
    pressClosedMenus,
    changes,
    defaultName,
    cancelPendingBlur,
  ]);
}

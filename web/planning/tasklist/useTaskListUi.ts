// What the task list has open: one menu of each kind, one title or category being renamed, one
// comment shown, and the typed task of the add forms. The panel holds it; rows and groups read it.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { TaskType } from '../data/records';
import { QUICK_TASK_MINUTES } from '../../shell/kit/duration';
import { useEscapeToClose } from '../../shell/kit/useEscapeToClose';
import { usePressOutside } from '../../shell/kit/usePressOutside';
import { isInsideTaskListMenu } from './menuCloseRule';

export interface TypedTask {
  name: string;
  estimate: number;
  type: TaskType;
}

export const emptyTypedTask: TypedTask = { name: '', estimate: QUICK_TASK_MINUTES, type: 'quick' };

export interface ScheduleMenuState {
  rowId: string;
  dateFieldShown: boolean;
  dateValue: string;
}

export interface CategoryRenameState {
  scope: string;
  name: string;
  error: string;
}

/** Which duration menu is open: a row's, the inline form's (by group) or the bottom form's. */
export type DurationMenuKey = `row:${string}` | `inline:${string}` | 'bottom';

export interface TaskListUi {
  durationMenu: DurationMenuKey | null;
  setDurationMenu: (key: DurationMenuKey | null) => void;
  durationEditRow: string | null;
  setDurationEditRow: (rowId: string | null) => void;
  categoryMenuRow: string | null;
  setCategoryMenuRow: (rowId: string | null) => void;
  newCategoryText: string;
  setNewCategoryText: (text: string) => void;
  scheduleMenu: ScheduleMenuState | null;
  setScheduleMenu: (state: ScheduleMenuState | null) => void;
  shownComment: string | null;
  setShownComment: (rowId: string | null) => void;
  titleEdit: { rowId: string; text: string } | null;
  setTitleEdit: (edit: { rowId: string; text: string } | null) => void;
  categoryRename: CategoryRenameState | null;
  setCategoryRename: (rename: CategoryRenameState | null) => void;
  typedTask: TypedTask;
  setTypedTask: (update: TypedTask | ((current: TypedTask) => TypedTask)) => void;
  inlineGroup: string | null;
  setInlineGroup: (group: string | null) => void;
  bottomOpen: boolean;
  setBottomOpen: (open: boolean) => void;
  bottomCategory: string;
  setBottomCategory: (name: string) => void;
  bottomCategoryMenuOpen: boolean;
  setBottomCategoryMenuOpen: (open: boolean) => void;
  /** Closes every menu, ends a category rename unsaved and empties the new-category field. */
  closeAll: () => void;
  /** Whether the press being handled now has just closed open menus. */
  pressClosedMenus: () => boolean;
}

export function useTaskListUi(defaultName: string): TaskListUi {
  const [durationMenu, setDurationMenu] = useState<DurationMenuKey | null>(null);
  const [durationEditRow, setDurationEditRow] = useState<string | null>(null);
  const [categoryMenuRow, setCategoryMenuRow] = useState<string | null>(null);
  const [newCategoryText, setNewCategoryText] = useState('');
  const [scheduleMenu, setScheduleMenu] = useState<ScheduleMenuState | null>(null);
  const [shownComment, setShownComment] = useState<string | null>(null);
  const [titleEdit, setTitleEdit] = useState<{ rowId: string; text: string } | null>(null);
  const [categoryRename, setCategoryRename] = useState<CategoryRenameState | null>(null);
  const [typedTask, setTypedTask] = useState<TypedTask>(emptyTypedTask);
  const [inlineGroup, setInlineGroup] = useState<string | null>(null);
  const [bottomOpen, setBottomOpen] = useState(false);
  const [bottomCategory, setBottomCategory] = useState(defaultName);
  const [bottomCategoryMenuOpen, setBottomCategoryMenuOpen] = useState(false);

  // The bottom form's category follows the default category whenever that name changes.
  const [defaultFor, setDefaultFor] = useState(defaultName);
  if (defaultFor !== defaultName) {
    setDefaultFor(defaultName);
    setBottomCategory(defaultName);
  }

  const closeAll = useCallback(() => {
    setDurationMenu(null);
    setDurationEditRow(null);
    setCategoryMenuRow(null);
    setNewCategoryText('');
    setBottomCategoryMenuOpen(false);
    setScheduleMenu(null);
    setCategoryRename(null);
  }, []);

  // A field losing the focus to that same press must still know a menu was open.
  const closedByPress = useRef(false);
  const pressClosedMenus = useCallback(() => closedByPress.current, []);

  const anyMenuOpen =
    durationMenu !== null ||
    durationEditRow !== null ||
    categoryMenuRow !== null ||
    bottomCategoryMenuOpen ||
    scheduleMenu !== null;

  useEscapeToClose(anyMenuOpen, closeAll);

  // Caught in the capture phase, so a press that a control stops still closes the menus, and
  // heard only from a tick after the first menu opens, so the press that opened it does not.
  const closeByPress = useCallback(() => {
    closedByPress.current = true;
    setTimeout(() => (closedByPress.current = false), 0);
    closeAll();
  }, [closeAll]);
  usePressOutside(anyMenuOpen, isInsideTaskListMenu, closeByPress, {
    afterOpeningPress: true,
    escape: false,
  });

  return useMemo(
    () => ({
      durationMenu,
      setDurationMenu,
      durationEditRow,
      setDurationEditRow,
      categoryMenuRow,
      setCategoryMenuRow,
      newCategoryText,
      setNewCategoryText,
      scheduleMenu,
      setScheduleMenu,
      shownComment,
      setShownComment,
      titleEdit,
      setTitleEdit,
      categoryRename,
      setCategoryRename,
      typedTask,
      setTypedTask,
      inlineGroup,
      setInlineGroup,
      bottomOpen,
      setBottomOpen,
      bottomCategory,
      setBottomCategory,
      bottomCategoryMenuOpen,
      setBottomCategoryMenuOpen,
      closeAll,
      pressClosedMenus,
    }),
    [
      durationMenu,
      durationEditRow,
      categoryMenuRow,
      newCategoryText,
      scheduleMenu,
      shownComment,
      titleEdit,
      categoryRename,
      typedTask,
      inlineGroup,
      bottomOpen,
      bottomCategory,
      bottomCategoryMenuOpen,
      closeAll,
      pressClosedMenus,
    ],
  );
}

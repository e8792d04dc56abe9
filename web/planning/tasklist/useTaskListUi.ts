// What the task list has open: one menu at a time, one title or category being renamed, one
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

/** The one menu the list has open: a duration menu, a row's category or schedule menu, or the
 * bottom form's category menu. */
export type OpenMenu =
  | { kind: 'duration'; key: DurationMenuKey }
  | { kind: 'category'; rowId: string }
  | { kind: 'schedule'; state: ScheduleMenuState }
  | { kind: 'bottomCategory' };

/** The setters of the open items, which keep their identity. */
export interface TaskListUiSetters {
  /** Opens a menu in place of any other, or closes the open one. */
  setOpenMenu: (menu: OpenMenu | null) => void;
  setNewCategoryText: (text: string) => void;
  setShownComment: (rowId: string | null) => void;
  setTitleEdit: (edit: { rowId: string; text: string } | null) => void;
}

export interface TaskListUi extends TaskListUiSetters {
  openMenu: OpenMenu | null;
  /** Read from the open menu. */
  durationMenu: DurationMenuKey | null;
  categoryMenuRow: string | null;
  scheduleMenu: ScheduleMenuState | null;
  bottomCategoryMenuOpen: boolean;
  newCategoryText: string;
  shownComment: string | null;
  titleEdit: { rowId: string; text: string } | null;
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
  /** The setters alone, one object for as long as the list lives. */
  setters: TaskListUiSetters;
  /** Closes the open menu, ends a category rename unsaved and empties the new-category field. */
  closeAll: () => void;
  /** Whether the press being handled now has just closed open menus. */
  pressClosedMenus: () => boolean;
}

export function useTaskListUi(defaultName: string): TaskListUi {
  const [openMenu, setOpenMenu] = useState<OpenMenu | null>(null);
  const [newCategoryText, setNewCategoryText] = useState('');
  const [shownComment, setShownComment] = useState<string | null>(null);
  const [titleEdit, setTitleEdit] = useState<{ rowId: string; text: string } | null>(null);
  const [categoryRename, setCategoryRename] = useState<CategoryRenameState | null>(null);
  const [typedTask, setTypedTask] = useState<TypedTask>(emptyTypedTask);
  const [inlineGroup, setInlineGroup] = useState<string | null>(null);
  const [bottomOpen, setBottomOpen] = useState(false);
  const [bottomCategory, setBottomCategory] = useState(defaultName);
  const setters = useMemo(() => ({ setOpenMenu, setNewCategoryText, setShownComment, setTitleEdit }), []);

  // The bottom form's category follows the default category whenever that name changes.
  const [defaultFor, setDefaultFor] = useState(defaultName);
  if (defaultFor !== defaultName) {
    setDefaultFor(defaultName);
    setBottomCategory(defaultName);
  }

  const closeAll = useCallback(() => {
    setOpenMenu(null);
    setNewCategoryText('');
    setCategoryRename(null);
  }, []);

  // A field losing the focus to that same press must still know a menu was open.
  const closedByPress = useRef(false);
  const pressClosedMenus = useCallback(() => closedByPress.current, []);

  const anyMenuOpen = openMenu !== null;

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
      ...setters,
      setters,
      openMenu,
      durationMenu: openMenu?.kind === 'duration' ? openMenu.key : null,
      categoryMenuRow: openMenu?.kind === 'category' ? openMenu.rowId : null,
      scheduleMenu: openMenu?.kind === 'schedule' ? openMenu.state : null,
      bottomCategoryMenuOpen: openMenu?.kind === 'bottomCategory',
      newCategoryText,
      shownComment,
      titleEdit,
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
      closeAll,
      pressClosedMenus,
    }),
    [
      setters,
      openMenu,
      newCategoryText,
      shownComment,
      titleEdit,
      categoryRename,
      typedTask,
      inlineGroup,
      bottomOpen,
      bottomCategory,
      closeAll,
      pressClosedMenus,
    ],
  );
}

// The list's one creation row: which slot is open and the task being typed into it, and what
// Enter, Escape and leaving the field do with it.
import { useMemo, useRef, useState } from 'react';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { parseLocalIsoDate } from '../calendar/days';
import type { DayWindow, TimeSlot } from '../calendar/findFreeSlot';
import { sameCategoryName } from '../categories';
import type { Category, TaskType } from '../data/records';
import { defaultCategoryName } from '../categories/categoryNames';
import { afterSlotKey, parseSlotKey, type CreationSlot } from './creationSlot';
import { findSlotInWindow } from './findSlotInWindow';
import { newScheduledTask } from './newScheduledTask';
import { periodWindow } from './periods';
import type { DayListChanges } from './useDayListChanges';
import { useLatest } from '../../shell/kit/useLatest';

const DEFAULT_ESTIMATE = 30;

interface TypedState {
  name: string;
  /** The category the user chose, and the default category at that moment. */
  chosenCategory: string;
  chosenUnderDefault: string;
  estimate: number;
  type: TaskType;
  categoryMenuOpen: boolean;
  durationMenuOpen: boolean;
}

export interface TypedTask {
  name: string;
  category: string;
  estimate: number;
  type: TaskType;
  categoryMenuOpen: boolean;
  durationMenuOpen: boolean;
}

export interface CreationActions {
  open: (slotKey: string, options?: { resetCategory?: boolean }) => void;
  setName: (name: string) => void;
  chooseDuration: (type: TaskType, estimate: number) => void;
  chooseCategory: (name: string) => void;
  toggleCategoryMenu: () => void;
  toggleDurationMenu: () => void;
  closeMenus: () => void;
  /** Enter: creates the typed task and keeps the row open for the next one. */
  submit: () => void;
  /** Escape and the cancel button: closes the row and resets the typed task. */
  cancel: () => void;
  /** Leaving the field: creates what was typed, then closes, unless a menu of the row is open. */
  blur: () => void;
}

function freshTyped(defaultName: string): TypedState {
  return {
    name: '',
    chosenCategory: defaultName,
    chosenUnderDefault: defaultName,
    estimate: DEFAULT_ESTIMATE,
    type: 'standard',
    categoryMenuOpen: false,
    durationMenuOpen: false,
  };
}

/** The typed category follows the store: a new default replaces it, and so does a category that is gone. */
function effectiveCategory(typed: TypedState, categories: readonly Category[]): string {
  const defaultName = defaultCategoryName(categories);
  if (typed.chosenUnderDefault !== defaultName) return defaultName;
  if (categories.length > 0 && !categories.some((c) => sameCategoryName(c.name, typed.chosenCategory))) {
    return categories.find((category) => category.isDefault)?.name ?? categories[0]?.name ?? defaultName;
  }
  return typed.chosenCategory;
}

export interface CreationInputs {
  events: readonly CalendarEvent[];
  categories: readonly Category[];
  dayWindow: DayWindow;
  userId: string;
  changes: DayListChanges;
}

export function useCreation(inputs: CreationInputs) {
  const [slotKey, setSlotKey] = useState<string | null>(null);
  const [typed, setTyped] = useState<TypedState>(() => freshTyped(defaultCategoryName(inputs.categories)));
  // What the blur handler reads: the latest text, emptied at once by Enter, so that a blur
  // right after Enter cannot create the same task again.
  const nameRef = useRef('');
  // Where the tasks created here end, for an "after" slot whose task the events do not show yet.
  const createdEnds = useRef(new Map<string, Date>());
  // For an "after" slot that moved under a task created here: the backend id that task took, or,
  // when its creation failed, the slot that was open before it.
  const renamed = useRef(new Map<string, string>());
  const failedAnchors = useRef(new Map<string, string>());
  const category = effectiveCategory(typed, inputs.categories);
  const latest = useLatest({ ...inputs, slotKey, typed, category });

  const actions = useMemo<CreationActions>(() => {
    const slotTimes = (slot: CreationSlot, estimate: number): TimeSlot | null => {
      const { events, dayWindow } = latest.current;
      if (slot.kind === 'after') {
        const start =
          events.find((event) => event.id === slot.eventId)?.end ?? createdEnds.current.get(slot.eventId);
        return start ? { start, end: new Date(start.getTime() + estimate * 60_000) } : null;
      }
      const day = parseLocalIsoDate(slot.dayIso);
      const window = periodWindow(slot.kind === 'period' ? slot.period : 'manha', dayWindow);
      if (!day || !window) return null;
      return findSlotInWindow(day, estimate, events, window);
    };

    /** Where a slot following a task created here stands now: its real id, or back before a failure. */
    const settled = (key: string): string => {
      const slot = parseSlotKey(key);
      if (slot?.kind !== 'after') return key;
      const real = renamed.current.get(slot.eventId);
      if (real) return afterSlotKey(real);
      const before = failedAnchors.current.get(slot.eventId);
      return before ? settled(before) : key;
    };

    const create = (name: string) => {
      const { slotKey: key, typed: current, category: chosen, categories, userId, changes } = latest.current;
      const slot = key ? parseSlotKey(key) : null;
      const title = name.trim();
      if (!slot || !title) return;
      const times = slotTimes(slot, current.estimate);
      if (!times) return;
      nameRef.current = '';
      setTyped((state) => ({ ...state, name: '', categoryMenuOpen: false, durationMenuOpen: false }));
      const task = newScheduledTask(
        { title, category: chosen, type: current.type, estimate: current.estimate },
        times,
        categories,
        userId,
      );
      createdEnds.current.set(task.id, times.end);
      // The next task typed in an "after" slot goes right after this one.
      if (slot.kind === 'after') setSlotKey(afterSlotKey(task.id));
      void changes.createScheduledTask(task).then((realId) => {
        createdEnds.current.delete(task.id);
        if (realId) {
          renamed.current.set(task.id, realId);
          createdEnds.current.set(realId, times.end);
        } else if (key) {
          // The failed task goes; the row, with what is being typed in it, goes back to where
          // it stood before that task.
          failedAnchors.current.set(task.id, key);
        }
        setSlotKey((open) => (open === afterSlotKey(task.id) ? settled(open) : open));
      });
    };

    const close = () => {
      nameRef.current = '';
      createdEnds.current.clear();
      renamed.current.clear();
      failedAnchors.current.clear();
      setSlotKey(null);
      setTyped(freshTyped(defaultCategoryName(latest.current.categories)));
    };

    return {
      open: (key, options = {}) => {
        nameRef.current = '';
        setSlotKey(key);
        const defaultName = defaultCategoryName(latest.current.categories);
        setTyped((state) => ({
          ...state,
          name: '',
          categoryMenuOpen: false,
          durationMenuOpen: false,
          ...(options.resetCategory ? { chosenCategory: defaultName, chosenUnderDefault: defaultName } : {}),
        }));
      },
      setName: (name) => {
        nameRef.current = name;
        setTyped((state) => ({ ...state, name }));
      },
      chooseDuration: (type, estimate) =>
        setTyped((state) => ({ ...state, type, estimate, durationMenuOpen: false })),
      chooseCategory: (name) =>
        setTyped((state) => ({
          ...state,
          chosenCategory: name,
          chosenUnderDefault: defaultCategoryName(latest.current.categories),
          categoryMenuOpen: false,
        })),
      toggleCategoryMenu: () =>
        setTyped((state) => ({
          ...state,
          categoryMenuOpen: !state.categoryMenuOpen,
          durationMenuOpen: false,
        })),
      toggleDurationMenu: () =>
        setTyped((state) => ({
          ...state,
          durationMenuOpen: !state.durationMenuOpen,
          categoryMenuOpen: false,
        })),
      closeMenus: () => setTyped((state) => ({ ...state, categoryMenuOpen: false, durationMenuOpen: false })),
      submit: () => create(nameRef.current),
      cancel: close,
      blur: () => {
        const { typed: current } = latest.current;
        if (current.categoryMenuOpen || current.durationMenuOpen) return;
        create(nameRef.current);
        close();
      },
    };
  }, [latest]);

  const typedTask: TypedTask = {
    name: typed.name,
    category,
    estimate: typed.estimate,
    type: typed.type,
    categoryMenuOpen: typed.categoryMenuOpen,
    durationMenuOpen: typed.durationMenuOpen,
  };
  return { slotKey, typed: typedTask, actions };
}

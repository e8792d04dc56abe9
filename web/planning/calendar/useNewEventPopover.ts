// The main screen's new-event popover: opened by a range selected on the grid, it creates a task
// with a schedule or a free-standing event, optimistically.
import { useCallback, useMemo, useRef, useState } from 'react';
import { useUser } from '../../account/UserProvider';
import { useToast } from '../../shell/toast';
import { defaultCategoryName } from '../categories/categoryNames';
import { createEventSteps } from '../changes/createEvent';
import { createScheduledTaskSteps } from '../changes/createScheduledTask';
import { useCalendarData, useCalendarDataNow } from '../data/CalendarDataProvider';
import { useStoreSelection } from '../data/externalStore';
import { runOptimistic } from '../data/optimistic';
import type { Schedule, Task } from '../data/records';
import { newTempId, nowStamps } from '../data/tempIds';
import { canCreate, namesInUse, type NewEventForm, type PendingRange } from './newEventForm';
import type { CalendarEventList } from './useCalendarEvents';
import type { PointerPosition } from './useTimeRangeSelection';

export const newEventMessages = {
  task: 'Não foi possível criar a tarefa.',
  event: 'Não foi possível criar o evento.',
} as const;

interface Pending {
  range: PendingRange;
  position: PointerPosition;
}

export interface NewEventPopoverState {
  range: PendingRange | null;
  position: PointerPosition | null;
  form: NewEventForm;
  setForm: (change: Partial<NewEventForm>) => void;
  setRange: (range: PendingRange) => void;
  creating: boolean;
  names: string[];
  close: () => void;
  create: () => Promise<void>;
}

export interface NewEventPopover {
  popover: NewEventPopoverState;
  onTimeRangeSelect: (start: Date, end: Date, position: PointerPosition) => void;
  onSelectionChange: (range: PendingRange | null, position: PointerPosition | null) => void;
}

const namesOf = (groups: readonly string[], types: readonly string[]) =>
  namesInUse(
    groups.map((group) => ({ group })),
    types.map((type) => ({ type })),
  );

export function useNewEventPopover({
  eventList,
  clearSelection,
}: {
  eventList: Pick<CalendarEventList, 'store'>;
  clearSelection: () => void;
}): NewEventPopover {
  const store = useCalendarDataNow();
  const { user } = useUser();
  const { showError } = useToast();
  // The names alone are read, so the popover's owner does not re-render for other changes.
  const defaultName = useCalendarData((value) => defaultCategoryName(value.categories));
  const taskNames = useCalendarData((value) => namesInUse(value.tasks, []));
  const eventNames = useStoreSelection(eventList.store, (events) => namesInUse([], events));
  const names = useMemo(() => namesOf(taskNames, eventNames), [taskNames, eventNames]);

  const [pending, setPending] = useState<Pending | null>(null);
  const [form, setFormState] = useState<NewEventForm>({ title: '', type: defaultName, createTask: true });
  const [creating, setCreating] = useState(false);
  const running = useRef(false);

  // A chosen name nobody uses gives way to the default once the lists or the default change.
  const namesKey = `${defaultName}\n${names.join('\n')}`;
  const [seenNames, setSeenNames] = useState(namesKey);
  if (seenNames !== namesKey) {
    setSeenNames(namesKey);
    if (!names.includes(form.type)) setFormState({ ...form, type: defaultName });
  }

  const setForm = useCallback(
    (change: Partial<NewEventForm>) => setFormState((held) => ({ ...held, ...change })),
    [],
  );
  const setRange = useCallback(
    (range: PendingRange) => setPending((held) => (held ? { ...held, range } : held)),
    [],
  );

  const onTimeRangeSelect = useCallback(
    (start: Date, end: Date, position: PointerPosition) => {
      // The title typed before stays.
      setFormState((held) => ({ ...held, type: defaultName, createTask: true }));
      setPending({ range: { startDate: start, endDate: end }, position });
    },
    [defaultName],
  );

  const onSelectionChange = useCallback((range: PendingRange | null, position: PointerPosition | null) => {
    setPending(range && position ? { range, position } : null);
  }, []);

  const close = useCallback(() => {
    setPending(null);
    clearSelection();
  }, [clearSelection]);

  const create = async () => {
    const range = pending?.range ?? null;
    if (running.current || !range || !canCreate(form, range, false)) return;
    running.current = true;
    setCreating(true);
    const chosen = { ...form, title: form.title.trim() };
    const stamps = nowStamps();
    const startDate = range.startDate.toISOString();
    const endDate = range.endDate.toISOString();
    const minutes = Math.round((range.endDate.getTime() - range.startDate.getTime()) / 60_000);
    const categoryId = store.categories.find((category) => category.name === chosen.type)?.id ?? null;
    setFormState({ title: '', type: defaultName, createTask: true });
    close();
    try {
      if (chosen.createTask) {
        const task: Task & { schedule: NonNullable<Task['schedule']> } = {
          id: newTempId(),
          userId: user?.id ?? '',
          title: chosen.title,
          group: chosen.type,
          categoryId,
          type: 'standard',
          estimate: minutes,
          status: 'ToDo',
          comment: null,
          conclusionDate: null,
          ...stamps,
          schedule: { id: newTempId(), startDate, endDate, categoryId, ...stamps },
        };
        await runOptimistic({
          ...createScheduledTaskSteps(store, task),
          errorMessage: newEventMessages.task,
          showError,
          refetchOnFailure: store.refetchTasks,
        });
      } else {
        const temporary: Schedule & { title: string; type: string } = {
          id: newTempId(),
          userId: user?.id ?? '',
          taskId: null,
          title: chosen.title,
          type: chosen.type,
          categoryId,
          isCanceled: false,
          startDate,
          endDate,
          ...stamps,
        };
        await runOptimistic({
          ...createEventSteps(store, temporary),
          errorMessage: newEventMessages.event,
          showError,
          refetchOnFailure: store.refetchSchedulesWithoutTasks,
        });
      }
    } finally {
      running.current = false;
      setCreating(false);
    }
  };

  return {
    popover: {
      range: pending?.range ?? null,
      position: pending?.position ?? null,
      form,
      setForm,
      setRange,
      creating,
      names,
      close,
      create,
    },
    onTimeRangeSelect,
    onSelectionChange,
  };
}

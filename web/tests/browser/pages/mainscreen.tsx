// The main screen over a heavy user's data (the store benchmark's fixture), for measuring its
// first render and its re-render after one store change against plain elements, in one page.
import { renderCounter } from './renderCounter';
import { useLayoutEffect, useState } from 'react';
import { flushSync } from 'react-dom';
import { categories, schedulesWithoutTasks, tasks } from '../../../../bench/store/fixture';
import { EventBlock } from '../../../planning/calendar/EventBlock';
import { useCalendarActions } from '../../../planning/data/CalendarDataProvider';
import { DayListRow } from '../../../planning/daylist/DayListRow';
import { TaskRow } from '../../../planning/tasklist/TaskRow';
import { CalendarPage } from '../../../main/CalendarPage';
import { testUserId } from '../../../planning/testing/records';
import { mountHarness } from './mountHarness';

renderCounter.watch(EventBlock, 'block');
renderCounter.watch(DayListRow, 'row');
renderCounter.watch(TaskRow, 'taskRow');

interface Drawn {
  blocks: number;
  rows: number;
  taskRows: number;
}

type Shown = { kind: 'none' } | { kind: 'page' } | { kind: 'plain'; count: number };

export interface MainScreenBench {
  /** Milliseconds to draw the screen in the given mode and day count, with what it drew. */
  mountPage(mode: 'grid' | 'list', days: number): { ms: number } & Drawn;
  /** Milliseconds to draw one plain element per given row or block. */
  mountPlain(count: number): number;
  /** Milliseconds to redraw after renaming one shown task, with the rows and blocks redrawn. */
  patchOneTask(): { ms: number } & Drawn;
  unmount(): void;
}

declare global {
  interface Window {
    __mainScreenBench?: MainScreenBench;
  }
}

// The week of the fixture's busiest days, on the day the screen opens.
const FOCUS = '2026-12-16T12:00:00';
window.__harnessScenario = { seed: { tasks, categories, schedules: schedulesWithoutTasks } };

function timed(draw: () => void): number {
  const started = performance.now();
  flushSync(draw);
  return performance.now() - started;
}

function Bench() {
  // The operations alone: the bench itself must not re-render for the change it measures.
  const { currentTasks, applyTaskPatch } = useCalendarActions();
  const [shown, setShown] = useState<Shown>({ kind: 'none' });

  useLayoutEffect(() => {
    const drawn = (): Drawn => ({
      blocks: renderCounter.count('block'),
      rows: renderCounter.count('row'),
      taskRows: renderCounter.count('taskRow'),
    });
    window.__mainScreenBench = {
      mountPage(mode, days) {
        localStorage.setItem(`intro_carousel_seen_v1:${testUserId}`, 'true');
        localStorage.setItem('calendar_view_mode', mode);
        localStorage.setItem(mode === 'grid' ? 'grid_day_count' : 'day_list_count', String(days));
        localStorage.setItem('onboarding_focus_date', FOCUS);
        renderCounter.reset();
        const ms = timed(() => setShown({ kind: 'page' }));
        return { ms, ...drawn() };
      },
      mountPlain(count) {
        return timed(() => setShown({ kind: 'plain', count }));
      },
      patchOneTask() {
        const onFocusDay = new Date(FOCUS).toDateString();
        const target = currentTasks().find(
          (task) => task.schedule && new Date(task.schedule.startDate).toDateString() === onFocusDay,
        );
        if (!target) throw new Error('no shown task to change');
        renderCounter.reset();
        const ms = timed(() => applyTaskPatch(target.id, { title: `${target.title} (editada)` }));
        return { ms, ...drawn() };
      },
      unmount() {
        flushSync(() => setShown({ kind: 'none' }));
      },
    };
  }, [currentTasks, applyTaskPatch]);

  if (shown.kind === 'page') return <CalendarPage />;
  if (shown.kind === 'plain') {
    return (
      <div>
        {Array.from({ length: shown.count }, (_, index) => (
          <div key={index} className="h-9 border-b border-gray-800 px-2 text-sm text-gray-300">
            Tarefa {index}
          </div>
        ))}
      </div>
    );
  }
  return <p className="p-4 text-sm text-gray-400">pronto</p>;
}

mountHarness(() => <Bench />);

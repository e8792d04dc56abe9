// How the task list's sections and groups, derived at every render, grow with the number of
// tasks: at 1,000 and 5,000 tasks each against building the rows alone. Grouping that looks each
// row's task up by scanning the list grows with the square of the tasks; the budget is that the
// ratio at 5,000 stays within 3 times the one at 1,000.
import type { Task, TaskStatus } from '../../web/planning/data/records';
import { groupTaskListRows } from '../../web/planning/tasklist/groupTaskListRows';
import { buildTaskListSections, toTaskListRow } from '../../web/planning/tasklist/taskListRows';
import { budgetText, holdToBudget, medianMs, rounds } from '../common/timing';
import { categories, tasks } from '../store/fixture';

const BUDGET = 3;
const overrides = new Map<string, TaskStatus>();
// The fixture's blocks run through December 2026; this day leaves some over and some ahead.
const selectedDate = new Date(2026, 11, 20, 12, 0);

let sink = 0;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? 0;
}

function measure(list: Task[]) {
  const rowsAlone = () => {
    sink += list.map((task) => toTaskListRow(task, selectedDate, overrides)).length;
  };
  const sectionsAndGroups = () => {
    const { backlog, overdue } = buildTaskListSections(list, selectedDate, selectedDate, overrides);
    sink += groupTaskListRows(backlog, categories).length;
    sink += groupTaskListRows(overdue, categories).length;
  };
  // Warm both paths, then measure them in alternating rounds, so a busy moment of the machine
  // weighs on both alike.
  medianMs(rowsAlone, 50);
  medianMs(sectionsAndGroups, 50);
  const baselines: number[] = [];
  const works: number[] = [];
  for (let round = 0; round < rounds(15); round += 1) {
    baselines.push(medianMs(rowsAlone, 15));
    works.push(medianMs(sectionsAndGroups, 15));
  }
  const baseline = median(baselines);
  const work = median(works);
  const { backlog, overdue } = buildTaskListSections(list, selectedDate, selectedDate, overrides);
  console.log(
    `${list.length} tasks (${backlog.length} backlog, ${overdue.length} overdue): rows ${baseline.toFixed(3)} ms, sections and groups ${work.toFixed(3)} ms, ratio ${(work / baseline).toFixed(2)}`,
  );
  return work / baseline;
}

const small = measure(tasks.slice(0, 1_000));
const large = measure(tasks);
const growth = large / small;
console.log(`sink ${sink > 0 ? 'ok' : 'empty'}`);
console.log(
  `ratio at 5,000 over ratio at 1,000: ${growth.toFixed(2)} (${budgetText(BUDGET)}) ${holdToBudget(growth, BUDGET)}`,
);

// The two accounts the benchmark compares, made through the stand-in backend's API: a small one
// and a heavy one (thousands of tasks, most of them scheduled across the current week). Each has
// the same block today at 10:00, the one the benchmark drags.
import { createAccount } from '../../tests/e2e/lib/account.mjs';

const groups = ['Trabalho', 'Casa', 'Saúde', 'Estudos', 'Finanças', 'Lazer', 'Compras', ''];
// The backend takes at most this many tasks a request.
const TASKS_PER_REQUEST = 200;
const PARALLEL_REQUESTS = 8;

export const DRAGGED_TITLE = 'Bloco arrastado';

function weekStart(now) {
  const day = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  day.setDate(day.getDate() - day.getDay());
  return day;
}

async function call(backend, account, method, path, body) {
  const answer = await backend.request(method, path, body, account.token);
  if (answer.status >= 300) throw new Error(`${method} ${path} answered ${answer.status}`);
  return answer.body;
}

/** Runs `work` over `items`, a few at a time. */
async function inParallel(items, work) {
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const index = next;
      next += 1;
      await work(items[index], index);
    }
  };
  await Promise.all(Array.from({ length: PARALLEL_REQUESTS }, worker));
}

/**
 * A new account with `tasks` tasks, `scheduled` of them given a time in the current week between
 * 08:00 and 22:00 (those already over are overdue), the rest in the backlog; one in five quick.
 */
export async function seededAccount(backend, { tasks, scheduled }) {
  const account = await createAccount(backend);
  const drafts = Array.from({ length: tasks - 1 }, (_, index) => {
    const quick = index % 5 === 0;
    return {
      title: `Tarefa ${String(index + 1).padStart(4, '0')} ${quick ? 'rápida' : 'do plano'}`,
      group: groups[index % groups.length],
      type: quick ? 'quick' : 'standard',
      estimate: quick ? 5 : 15 * (1 + (index % 6)),
      status: 'ToDo',
    };
  });
  drafts.unshift({ title: DRAGGED_TITLE, group: 'Trabalho', type: 'standard', estimate: 60, status: 'ToDo' });
  const batches = [];
  for (let at = 0; at < drafts.length; at += TASKS_PER_REQUEST)
    batches.push(drafts.slice(at, at + TASKS_PER_REQUEST));
  const created = new Array(batches.length);
  await inParallel(batches, async (batch, index) => {
    created[index] = await call(backend, account, 'POST', '/tasks', { tasks: batch });
  });
  const all = created.flat();

  const now = new Date();
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const first = weekStart(now);
  const slots = all.slice(0, scheduled).map((task, index) => {
    if (task.title === DRAGGED_TITLE) {
      const start = new Date(today.getTime() + 10 * 3600_000);
      return { taskId: task.id, start, end: new Date(start.getTime() + 3600_000) };
    }
    const day = new Date(first);
    day.setDate(first.getDate() + (index % 7));
    const minutes = 8 * 60 + ((index * 37) % (14 * 60 - 60));
    const start = new Date(day.getTime() + Math.round(minutes / 5) * 5 * 60_000);
    return { taskId: task.id, start, end: new Date(start.getTime() + (30 + (index % 3) * 15) * 60_000) };
  });
  await inParallel(slots, (slot) =>
    call(backend, account, 'POST', '/schedules', {
      taskId: slot.taskId,
      startTime: slot.start.toISOString(),
      endTime: slot.end.toISOString(),
    }),
  );
  // Its block carries the task's id: a share of a crowded column may be too narrow for its title.
  return { ...account, draggedTaskId: all.find((task) => task.title === DRAGGED_TITLE).id };
}

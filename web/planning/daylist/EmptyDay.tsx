// A single day with nothing on it: an invitation to plan it with the assistant, to add a task by
// hand, or to fit backlog tasks into it with "Encaixar". It takes no drops.
import type { ReactNode } from 'react';
import { AssistantOrb } from '../../shell/kit/AssistantOrb';
import { openAssistantChat } from '../../shell/openAssistantChat';
import { categoryAccentClass } from '../categories/palette';
import type { Category, Task } from '../data/records';
import { FitCountdownButton } from './FitCountdownButton';

export const BACKLOG_SUGGESTIONS = 6;

/** The first tasks of the store without a schedule that are not completed. */
export function backlogSuggestions(tasks: readonly Task[]): Task[] {
  const found: Task[] = [];
  for (const task of tasks) {
    if (found.length === BACKLOG_SUGGESTIONS) break;
    if (!task.schedule && task.status !== 'Completed') found.push(task);
  }
  return found;
}

export interface EmptyDayProps {
  tasks: readonly Task[];
  categories: readonly Category[];
  counting: readonly string[];
  creationRow: ReactNode;
  onAddTask: () => void;
  onFit: (task: Task) => void;
  onCancelFit: (taskId: string) => void;
}

export function EmptyDay({
  tasks,
  categories,
  counting,
  creationRow,
  onAddTask,
  onFit,
  onCancelFit,
}: EmptyDayProps) {
  const suggestions = backlogSuggestions(tasks);
  return (
    <div
      data-testid="empty-day"
      className="flex min-h-full flex-col items-center justify-center px-6 pb-[8rem] pt-8 text-center"
    >
      <AssistantOrb size={112} active className="empty-day-orb" />
      <h2 className="mt-6 font-display text-2xl text-gray-100">Dia em branco</h2>
      <p className="mt-2 max-w-md text-sm text-gray-400">
        Nada marcado ainda. Solte o que está na sua cabeça e a Mavi encontra os horários — ou comece
        manualmente.
      </p>
      <div className="mt-5 flex gap-3">
        <button
          type="button"
          onClick={() => openAssistantChat()}
          className="rounded-full bg-[#c9a8f5] px-4 py-2 text-sm font-medium text-gray-950 hover:bg-[#d8bff8]"
        >
          Planejar com a Mavi
        </button>
        <button
          type="button"
          onClick={onAddTask}
          className="rounded-full border border-white/20 px-4 py-2 text-sm text-gray-200 hover:border-white/40 hover:bg-white/5"
        >
          + Adicionar tarefa
        </button>
      </div>
      {creationRow && (
        <div className="mt-4 w-[420px] max-w-[80vw] rounded-lg border border-white/10 bg-gray-900/60 text-left">
          {creationRow}
        </div>
      )}
      {suggestions.length > 0 && (
        <div className="mt-8 w-[420px] max-w-[80vw] text-left">
          <h3 className="mb-2 text-xs font-semibold uppercase tracking-wider text-gray-500">
            Do seu backlog
          </h3>
          <ul>
            {suggestions.map((task) => {
              const category = categories.find((c) => c.id === task.categoryId);
              return (
                <li
                  key={task.id}
                  data-testid="backlog-suggestion"
                  className="flex items-center gap-2 border-b border-white/5 py-2 last:border-b-0"
                >
                  <span
                    aria-hidden="true"
                    className={`h-2 w-2 shrink-0 rounded-full ${categoryAccentClass(task.categoryId, task.group, category?.color)}`}
                  />
                  <span className="min-w-0 flex-1 truncate text-sm text-gray-200">{task.title}</span>
                  {counting.includes(task.id) ? (
                    <FitCountdownButton onCancel={() => onCancelFit(task.id)} />
                  ) : (
                    <button
                      type="button"
                      onClick={() => onFit(task)}
                      className="rounded-full border border-white/15 px-3 py-0.5 text-xs text-gray-300 hover:border-[#c9a8f5] hover:text-white"
                    >
                      Encaixar
                    </button>
                  )}
                </li>
              );
            })}
          </ul>
        </div>
      )}
    </div>
  );
}

// What approving drafts writes on the page before the backend answers: one temporary task per
// draft, and the drafts as they go to the backend (a group that is not a category yet takes the
// colour derived from its name, so it looks the same before and after it exists).
import { colorKeyForName } from '../planning/categories/palette';
import type { Category, Task } from '../planning/data/records';
import { newTempId, newTempScheduleId } from '../planning/data/tempIds';
import type { MessageMetadata, TaskDraft } from './conversationRecords';

export interface ApprovalPlan {
  tasks: Task[];
  drafts: TaskDraft[];
  anyDated: boolean;
  anyNewGroup: boolean;
  /** The source message once approved: it lists what was created and offers nothing more. */
  doneMetadata: MessageMetadata;
}

export function isDatedDraft(draft: TaskDraft): boolean {
  return Boolean(draft.startDate) && Boolean(draft.endDate);
}

/** An estimate the draft gives, else the quick task's 5 minutes; a standard one stays open. */
export function optimisticEstimate(draft: TaskDraft): number | null {
  return draft.estimate ?? (draft.type === 'quick' ? 5 : null);
}

export function planApproval(
  drafts: TaskDraft[],
  categories: Category[],
  userId: string,
  now: string,
): ApprovalPlan {
  const categoryNamed = (name: string) => categories.find((category) => category.name === name);
  const tasks = drafts.map((draft): Task => {
    const categoryId = categoryNamed(draft.group)?.id ?? null;
    const { startDate, endDate } = draft;
    return {
      id: newTempId(),
      userId,
      title: draft.title,
      group: draft.group,
      categoryId,
      type: draft.type,
      estimate: optimisticEstimate(draft),
      status: 'ToDo',
      comment: null,
      conclusionDate: null,
      createdAt: now,
      updatedAt: now,
      schedule:
        startDate && endDate
          ? { id: newTempScheduleId(), startDate, endDate, categoryId, createdAt: now, updatedAt: now }
          : null,
    };
  });
  const sent = drafts.map((draft) =>
    categoryNamed(draft.group) ? draft : { ...draft, groupColor: colorKeyForName(draft.group) },
  );
  return {
    tasks,
    drafts: sent,
    anyDated: drafts.some(isDatedDraft),
    anyNewGroup: sent.some((draft) => Boolean(draft.groupColor)),
    doneMetadata: { actions: drafts.map((draft) => ({ kind: 'task_created', title: draft.title })) },
  };
}

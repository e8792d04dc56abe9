export { PauseListEditor } from './PauseListEditor';
export { newPauseDraft, pauseRoutineFields } from './pauseDraft';
export type { PauseDraft } from './pauseDraft';

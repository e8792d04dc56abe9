// One task of the list: its completion toggle, title (renamed in place), comment, time or length,
// and the buttons shown on hover. A completed row only reopens; a row still waiting for its
// backend id does nothing yet.
import { memo, useRef, type DragEvent } from 'react';
import { CalendarIcon, CheckIcon, CommentIcon, PlayIcon, TagIcon, TrashIcon } from '../../shell/kit';
import { isTempId } from '../data/tempIds';
import { useTitleLimit } from '../data/titleLimit';
import { WINDOW_ROW_ATTRIBUTE } from '../../shell/kit/useWindowedRows';
import { TASK_DRAG_MIME, hideEngineDragImage } from '../drag/TaskDragProvider';
import { DurationMenuItems } from '../../shell/kit/DurationMenu';
import { FloatingMenu } from './FloatingMenu';
import { RowCategoryMenu } from './RowCategoryMenu';
import { durationLabel, rowLengthMinutes, startLabel } from './rowMeta';
import { ScheduleMenu } from './ScheduleMenu';
import { useTaskRowTools } from './TaskListContext';
import type { TaskListRow } from './taskListRows';
import type { ScheduleMenuState } from './useTaskListUi';

const hoverButton =
  'flex h-6 w-6 items-center justify-center rounded-md text-gray-400 hover:bg-gray-700 hover:text-gray-100';

/** What the list has open on one row; a row redraws only when its own part changes. */
export interface TaskRowProps {
  row: TaskListRow;
  /** The title shown while a rename travels. */
  pendingTitle?: string;
  /** The typed title while the row's title is edited, else null. */
  titleEdit: string | null;
  durationOpen: boolean;
  categoryOpen: boolean;
  scheduleMenu: ScheduleMenuState | null;
  commentShown: boolean;
  /** The row's task is the one being dragged. */
  dragged: boolean;
  /** How the windowed list marks the row for measuring. */
  windowRow: 'plain' | 'pinned';
}

function TaskRowView(props: TaskRowProps) {
  const { row } = props;
  const { ui, rowActions, changes, selectedDay, draggingTaskFor, endDrag, setDraggingTask } =
    useTaskRowTools();
  const durationButton = useRef<HTMLButtonElement>(null);
  const categoryButton = useRef<HTMLButtonElement>(null);
  const scheduleButton = useRef<HTMLButtonElement>(null);
  const cancelledRename = useRef(false);
  const titleLimit = useTitleLimit();

  const completed = row.status === 'Completed';
  const inert = isTempId(row.id) || isTempId(row.scheduleId);
  const active = !completed && !inert;
  const title = props.pendingTitle ?? row.title;
  const editing = active && props.titleEdit !== null;
  const durationOpen = props.durationOpen;
  const categoryOpen = active && props.categoryOpen;
  const scheduleOpen = active && !row.scheduleId && props.scheduleMenu !== null;
  const commentShown = row.comment !== null && props.commentShown;
  const anyMenuOpen = durationOpen || categoryOpen || scheduleOpen;

  const onDragStart = (event: DragEvent) => {
    const dragging = draggingTaskFor(row.id);
    if (!dragging) {
      event.preventDefault();
      return;
    }
    event.dataTransfer.setData(TASK_DRAG_MIME, row.id);
    event.dataTransfer.effectAllowed = 'move';
    hideEngineDragImage(event.dataTransfer);
    setDraggingTask(dragging);
  };

  const toggleDuration = () => {
    ui.setOpenMenu(durationOpen ? null : { kind: 'duration', key: `row:${row.id}` });
  };

  const durationControl =
    row.status === 'ToDo' && !inert ? (
      <button
        ref={durationButton}
        type="button"
        data-edit-estimate=""
        title="Clique para editar duração"
        onClick={toggleDuration}
        className="rounded px-0.5 hover:bg-gray-800 hover:text-gray-200"
      >
        {durationLabel(row)}
      </button>
    ) : (
      <span>{durationLabel(row)}</span>
    );

  return (
    <div
      data-testid="task-row"
      data-task-id={row.id}
      {...{ [WINDOW_ROW_ATTRIBUTE]: props.windowRow }}
      draggable={active}
      onDragStart={onDragStart}
      onDragEnd={endDrag}
      className={`group/row relative flex select-none items-start gap-2 rounded-md px-2 py-1.5 hover:bg-gray-800/50 ${
        props.dragged ? 'opacity-50' : ''
      } ${inert ? 'opacity-70' : ''}`}
    >
      <button
        type="button"
        disabled={inert}
        title={completed ? 'Desmarcar como concluída' : 'Marcar como concluída'}
        aria-label={completed ? 'Desmarcar como concluída' : 'Marcar como concluída'}
        onClick={() => rowActions.toggleCompletion(row)}
        className={`mt-0.5 flex h-4 w-4 shrink-0 items-center justify-center rounded-full border ${
          completed ? 'border-green-500 bg-green-500 text-white' : 'border-gray-500 hover:border-gray-300'
        }`}
      >
        {completed && <CheckIcon className="h-2.5 w-2.5" />}
      </button>

      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1">
          {editing ? (
            <input
              autoFocus
              aria-label="Título da tarefa"
              {...titleLimit}
              value={props.titleEdit ?? ''}
              onFocus={(event) => {
                cancelledRename.current = false;
                const end = event.target.value.length;
                event.target.setSelectionRange(end, end);
              }}
              onChange={(event) => ui.setTitleEdit({ rowId: row.id, text: event.target.value })}
              onKeyDown={(event) => {
                if (event.key === 'Enter' && !event.shiftKey) {
                  event.preventDefault();
                  event.currentTarget.blur();
                } else if (event.key === 'Escape') {
                  event.preventDefault();
                  cancelledRename.current = true;
                  ui.setTitleEdit(null);
                }
              }}
              onBlur={(event) => {
                ui.setTitleEdit(null);
                if (!cancelledRename.current) rowActions.renameTask(row.id, event.target.value);
              }}
              className="min-w-0 flex-1 rounded border border-gray-700 bg-gray-950 px-1 py-0 text-sm text-gray-100 outline-none focus:border-purple-500"
            />
          ) : active ? (
            <span
              title="Clique para renomear"
              onClick={() => ui.setTitleEdit({ rowId: row.id, text: title })}
              className="min-w-0 cursor-text truncate text-sm text-gray-100"
            >
              {title}
            </span>
          ) : (
            <span
              className={`min-w-0 truncate text-sm ${completed ? 'text-gray-500 line-through' : 'text-gray-100'}`}
            >
              {title}
            </span>
          )}
          {row.comment !== null && !editing && (
            <button
              type="button"
              title="Ver comentário"
              aria-label="Ver comentário"
              onClick={() => ui.setShownComment(commentShown ? null : row.id)}
              className="shrink-0 rounded p-0.5 text-gray-500 hover:text-gray-200"
            >
              <CommentIcon className="h-3 w-3" />
            </button>
          )}
        </div>
        {commentShown && (
          <p
            className={`mt-0.5 whitespace-pre-wrap text-xs text-gray-400 ${completed ? 'line-through' : ''}`}
          >
            {row.comment}
          </p>
        )}
        <div className="mt-0.5 flex h-5 items-center gap-1 text-[11px] text-gray-500">
          {row.scheduleId ? (
            <>
              <span>{startLabel(row.start, selectedDay)}</span>
              <span>•</span>
              {durationControl}
            </>
          ) : (
            <>
              {durationControl}
              {active && (
                <span
                  className={`items-center gap-1 ${scheduleOpen ? 'flex' : 'hidden group-hover/row:flex'}`}
                >
                  <span>•</span>
                  <button
                    ref={scheduleButton}
                    type="button"
                    data-schedule-button=""
                    title="Agendar no calendário"
                    aria-label="Agendar no calendário"
                    onClick={() =>
                      ui.setOpenMenu(
                        scheduleOpen
                          ? null
                          : {
                              kind: 'schedule',
                              state: { rowId: row.id, dateFieldShown: false, dateValue: '' },
                            },
                      )
                    }
                    className="rounded p-0.5 hover:bg-gray-800 hover:text-gray-200"
                  >
                    <CalendarIcon className="h-3 w-3" />
                  </button>
                </span>
              )}
            </>
          )}
        </div>
      </div>

      {active && (
        <div
          className={`shrink-0 items-center gap-0.5 ${anyMenuOpen ? 'flex' : 'hidden group-hover/row:flex'}`}
        >
          <button
            ref={categoryButton}
            type="button"
            data-group-button=""
            title="Alterar categoria"
            aria-label="Alterar categoria"
            onClick={() => {
              ui.setOpenMenu(categoryOpen ? null : { kind: 'category', rowId: row.id });
              ui.setNewCategoryText('');
            }}
            className={hoverButton}
          >
            <TagIcon className="h-3.5 w-3.5" />
          </button>
          <button
            type="button"
            title="Iniciar tarefa"
            aria-label="Iniciar tarefa"
            onClick={() => rowActions.startRow(row)}
            className="flex h-6 w-6 items-center justify-center rounded-full bg-purple-600 text-white hover:bg-purple-500"
          >
            <PlayIcon className="ml-px h-3 w-3" />
          </button>
          <button
            type="button"
            title="Deletar tarefa"
            aria-label="Deletar tarefa"
            onClick={() => rowActions.deleteTask(row.id)}
            className={`${hoverButton} hover:text-red-400`}
          >
            <TrashIcon className="h-3.5 w-3.5" />
          </button>
        </div>
      )}

      {durationOpen && (
        <FloatingMenu anchor={durationButton} menuClass="estimate-dropdown" align="left" minWidth={100}>
          <DurationMenuItems
            look="list"
            current={row.taskType === 'quick' ? 'quick' : rowLengthMinutes(row)}
            onChoose={(type, minutes) => {
              ui.setOpenMenu(null);
              rowActions.changeDuration(row.id, minutes, type);
            }}
          />
        </FloatingMenu>
      )}
      {categoryOpen && <RowCategoryMenu anchor={categoryButton} taskId={row.id} activeName={row.type} />}
      {scheduleOpen && props.scheduleMenu && (
        <ScheduleMenu
          anchor={scheduleButton}
          state={props.scheduleMenu}
          onChange={(state) => ui.setOpenMenu(state && { kind: 'schedule', state })}
          onSchedule={(day) => changes.scheduleTaskOnDay(row.id, day)}
        />
      )}
    </div>
  );
}

// A row object is kept while its task does not change, and a row gets only its own part of what
// the list has open, so the others skip a change to one task and every key typed in a form.
export const TaskRow = memo(TaskRowView);

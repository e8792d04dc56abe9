// The timer view of the focus window: the task's title, the countdown ring and, while the
// pointer is over the card, the close button and the controls.
import { useState, type RefObject } from 'react';
import type { TimerSecondsDisplay } from '../../account/timerDisplay';
import { CheckIcon, PauseIcon, PlayIcon, RestartIcon, SpinnerIcon } from '../../shell/kit';
import type { ActiveTaskData } from './activeTask';
import { FocusCard } from './FocusCard';
import {
  EXTENSION_MINUTES,
  isCompleted,
  isLongTimerText,
  isTimeUp,
  ringFraction,
  timerLabel,
  timerText,
} from './focusTimer';
import { TimerRing } from './TimerRing';

interface TimerViewProps {
  record: ActiveTaskData;
  remainingMs: number;
  displayMode: TimerSecondsDisplay;
  completing: boolean;
  completionFailed: boolean;
  lastSentHeight: RefObject<number>;
  onClose(): void;
  onPauseOrResume(): void;
  onRestart(): void;
  onExtend(minutes: number): void;
  onComplete(): void;
}

const icon = 'h-[1.2rem] w-[1.2rem]';

const roundButton =
  'flex h-10 w-10 items-center justify-center rounded-full bg-white/10 text-gray-100 transition-colors hover:bg-white/20 disabled:cursor-default disabled:opacity-40 disabled:hover:bg-white/10';

export function TimerView(props: TimerViewProps) {
  const { record, remainingMs, displayMode, completing } = props;
  const [pointerOver, setPointerOver] = useState(false);
  const completed = isCompleted(record);
  const timeUp = isTimeUp(record, remainingMs);
  const text = timerText(record, remainingMs, displayMode);

  return (
    <FocusCard
      lastSentHeight={props.lastSentHeight}
      onPointerEnter={() => setPointerOver(true)}
      onPointerLeave={() => setPointerOver(false)}
    >
      <button
        type="button"
        title="Fechar"
        aria-label="Fechar"
        onClick={props.onClose}
        className={`absolute right-2 top-2 z-10 flex h-6 w-6 items-center justify-center rounded-full text-lg leading-none text-gray-300 transition-opacity hover:bg-white/10 hover:text-white ${
          pointerOver ? 'opacity-100' : 'pointer-events-none opacity-0'
        }`}
      >
        ×
      </button>
      <div className="flex items-start gap-2 px-4 pb-1 pr-9 pt-3" data-velunta-drag-region="true">
        <span className="mt-[0.45rem] h-2 w-2 shrink-0 rounded-full bg-violet-400" aria-hidden="true" />
        <h1
          className="line-clamp-2 break-words text-sm font-medium leading-snug text-gray-100"
          title={record.title}
        >
          {record.title}
        </h1>
      </div>
      <div className="px-4 pb-3 pt-1">
        <TimerRing fraction={ringFraction(record, remainingMs)} completed={completed}>
          {completed ? (
            <>
              <CheckIcon className="h-10 w-10 text-emerald-400" />
              <span className="mt-1 text-xs uppercase tracking-widest text-emerald-300">concluída</span>
            </>
          ) : (
            <>
              <span
                data-testid="timer-text"
                className={`font-display tabular-nums leading-none text-white ${
                  isLongTimerText(text) ? 'text-[2.25rem]' : 'text-[2.75rem]'
                }`}
              >
                {text}
              </span>
              <span className="mt-2 text-xs uppercase tracking-widest text-gray-400">
                {timerLabel(record, remainingMs)}
              </span>
            </>
          )}
        </TimerRing>
        {timeUp && (
          <div className="mt-3 flex items-center justify-center gap-2 text-sm">
            <span className="text-gray-400">+</span>
            {EXTENSION_MINUTES.map((minutes) => (
              <button
                key={minutes}
                type="button"
                title={`Acrescentar ${minutes} minutos ao timer (não altera o agendamento)`}
                onClick={() => props.onExtend(minutes)}
                className="whitespace-nowrap rounded-full bg-violet-500/20 px-2.5 py-1 text-violet-100 transition-colors hover:bg-violet-500/35"
              >
                {minutes} min
              </button>
            ))}
          </div>
        )}
        {props.completionFailed && (
          <p role="alert" className="mt-3 text-center text-xs text-red-300">
            Não foi possível concluir a tarefa.
          </p>
        )}
        <div
          data-testid="timer-controls"
          className={`grid transition-all duration-200 ease-out ${
            pointerOver ? 'mt-3 grid-rows-[1fr] opacity-100' : 'pointer-events-none grid-rows-[0fr] opacity-0'
          }`}
        >
          <div className="flex items-center justify-center gap-4 overflow-hidden">
            <button
              type="button"
              title="Reiniciar timer"
              aria-label="Reiniciar timer"
              onClick={props.onRestart}
              className={roundButton}
            >
              <RestartIcon className={icon} />
            </button>
            <button
              type="button"
              title={record.paused ? 'Retomar' : 'Pausar'}
              aria-label={record.paused ? 'Retomar' : 'Pausar'}
              onClick={props.onPauseOrResume}
              disabled={timeUp}
              className={roundButton}
            >
              {record.paused ? <PlayIcon className="h-4 w-4" /> : <PauseIcon className={icon} />}
            </button>
            <button
              type="button"
              title="Concluir tarefa"
              aria-label="Concluir tarefa"
              onClick={props.onComplete}
              disabled={completing || completed}
              className={`${roundButton} bg-emerald-500/25 hover:bg-emerald-500/40`}
            >
              {completing ? (
                <span role="status" aria-label="Concluindo">
                  <SpinnerIcon className="h-4 w-4" />
                </span>
              ) : (
                <CheckIcon className={icon} />
              )}
            </button>
          </div>
        </div>
      </div>
    </FocusCard>
  );
}

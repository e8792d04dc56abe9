// The header band: the visible period and the controls that change it, the view switch and the
// menu. The band moves the window when pressed on its bare parts.
import type { ReactNode } from 'react';
import type { ViewMode } from './screenPreferences';
import { DayCountMenu } from './DayCountMenu';
import { stepTitles } from './visiblePeriod';

interface CalendarHeaderProps {
  title: string;
  rowClassName: string;
  offline: boolean;
  showToday: boolean;
  onToday: () => void;
  onStep: (direction: -1 | 1) => void;
  dayCount: number;
  dayCountChoices: readonly number[];
  onDayCountChange: (count: number) => void;
  viewMode: ViewMode;
  onViewModeChange: (mode: ViewMode) => void;
  sidebarOpen: boolean;
  onShowSidebar: () => void;
  menu: ReactNode;
}

const pillClass = 'h-8 rounded-full border border-gray-700/60 bg-gray-800/50 text-xs text-gray-200';

function Chevron({ direction }: { direction: -1 | 1 }) {
  return (
    <svg
      aria-hidden="true"
      viewBox="0 0 24 24"
      className="h-4 w-4"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
    >
      <path
        d={direction < 0 ? 'M15 18l-6-6 6-6' : 'M9 6l6 6-6 6'}
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </svg>
  );
}

export function CalendarHeader(props: CalendarHeaderProps) {
  const steps = stepTitles(props.dayCount);
  const segment = (mode: ViewMode, label: string, title: string) => (
    <button
      type="button"
      title={title}
      aria-pressed={props.viewMode === mode}
      onClick={() => props.onViewModeChange(mode)}
      className={`px-3 rounded-full transition-colors ${
        props.viewMode === mode ? 'bg-gray-700 text-white' : 'text-gray-400 hover:text-gray-200'
      }`}
    >
      {label}
    </button>
  );

  // The band ends on a whole pixel (26.25 px above the 30 px row, 11.75 px below it): on a
  // fraction of a pixel the engine would draw the grid's scrolled blocks into the pixel row
  // above the sticky day names that should hide them.
  return (
    <header data-velunta-drag-region="true" className="shrink-0 pt-7 pb-[11.75px] px-4">
      {/* In a narrow window the controls move under the title rather than cut it. */}
      <div className={`flex flex-wrap items-center gap-2 ${props.rowClassName}`}>
        {!props.sidebarOpen && (
          <button
            type="button"
            title="Mostrar lista de tarefas"
            aria-label="Mostrar lista de tarefas"
            onClick={props.onShowSidebar}
            className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md text-gray-400 hover:bg-gray-800 hover:text-white"
          >
            <svg
              aria-hidden="true"
              viewBox="0 0 24 24"
              className="h-4 w-4"
              fill="none"
              stroke="currentColor"
              strokeWidth={2}
            >
              <rect x="3" y="4" width="18" height="16" rx="2" />
              <path d="M9 4v16" />
            </svg>
          </button>
        )}
        <h1 className="font-display min-w-0 max-w-full flex-auto truncate text-2xl text-white">
          {props.title}
        </h1>
        <div className="ml-auto flex max-w-full flex-wrap items-center justify-end gap-2">
          {props.offline && (
            <span className="shrink-0 rounded-full bg-red-500/15 px-2.5 py-1 text-xs text-red-300">
              Sem conexão com o servidor
            </span>
          )}
          {props.showToday && (
            <button
              type="button"
              title="Voltar para hoje"
              onClick={props.onToday}
              className={`${pillClass} shrink-0 px-3 hover:bg-gray-800`}
            >
              Hoje
            </button>
          )}
          <div className={`${pillClass} flex shrink-0 items-center`}>
            <button
              type="button"
              title={steps.previous}
              aria-label={steps.previous}
              onClick={() => props.onStep(-1)}
              className="flex h-full w-8 items-center justify-center rounded-l-full hover:bg-gray-800"
            >
              <Chevron direction={-1} />
            </button>
            <button
              type="button"
              title={steps.next}
              aria-label={steps.next}
              onClick={() => props.onStep(1)}
              className="flex h-full w-8 items-center justify-center rounded-r-full hover:bg-gray-800"
            >
              <Chevron direction={1} />
            </button>
          </div>
          <div className="shrink-0">
            <DayCountMenu
              dayCount={props.dayCount}
              choices={props.dayCountChoices}
              onChoose={props.onDayCountChange}
            />
          </div>
          <div className={`${pillClass} flex shrink-0 items-stretch p-0.5`}>
            {segment('list', 'Lista', 'Visualização em lista')}
            {segment('grid', 'Calendário', 'Visualização em calendário')}
          </div>
          <div className="shrink-0">{props.menu}</div>
        </div>
      </div>
    </header>
  );
}

// One visible day: with three days a header (today in the accent colour, with "hoje"), then its
// three periods.
import { memo, type DragEvent, type ReactNode } from 'react';
import { sameDay } from '../calendar/days';
import type { DayGroup } from './dayGroups';
import { dayHeaderText } from './dayHeader';
import type { DayListDropTarget } from './dayListDrop';
import type { ScrollViewport } from '../../shell/kit/useWindowedRows';
import type { RowActions } from './DayListRow';
import { PeriodSection, type RowState } from './PeriodSection';
import { dayPeriods, type PeriodKey } from './periods';
import { ACCENT, type ListSize } from './rowSizes';

export interface DayColumnProps {
  group: DayGroup;
  showHeader: boolean;
  today: Date;
  size: ListSize;
  rowState: RowState;
  dropTarget: DayListDropTarget | null;
  openPeriod: PeriodKey | null;
  creationRow: ReactNode;
  actions: RowActions;
  viewport: ScrollViewport;
  onOpenCreation: (dayIso: string, period: PeriodKey) => void;
  onContainerDragOver: (drag: DragEvent) => void;
  onEmptyDragOver: (drag: DragEvent, dayIso: string, period: PeriodKey) => void;
}

// Memoised: a change to one day's rows redraws that day alone.
export const DayColumn = memo(function DayColumn(props: DayColumnProps) {
  const { group, rowState } = props;
  const isToday = sameDay(group.day, props.today);
  return (
    <div data-testid="day-column" data-day={group.dayIso} className="min-w-0 px-2 pb-6">
      {props.showHeader && (
        <h2
          className={`px-2 pb-3 pt-3 text-sm font-medium ${isToday ? '' : 'text-gray-300'}`}
          style={isToday ? { color: ACCENT } : undefined}
        >
          {dayHeaderText(group.day)}
          {isToday && <span className="ml-1.5 text-[0.65rem] font-normal uppercase tracking-wide">hoje</span>}
        </h2>
      )}
      {dayPeriods.map((period, index) => (
        <PeriodSection
          key={period.key}
          period={period}
          dayIso={group.dayIso}
          rows={group.periods[period.key]}
          lastEventIdOfDay={group.lastEventId}
          size={props.size}
          rowState={rowState}
          dropTarget={props.dropTarget}
          creationOpen={props.openPeriod === period.key}
          creationRow={props.creationRow}
          actions={props.actions}
          viewport={props.viewport}
          rowsAbove={dayPeriods
            .slice(0, index)
            .reduce((rows, above) => rows + group.periods[above.key].length + 1, 0)}
          onOpenCreation={props.onOpenCreation}
          onContainerDragOver={props.onContainerDragOver}
          onEmptyDragOver={props.onEmptyDragOver}
        />
      ))}
    </div>
  );
});

export { DayList } from './DayList';
export type { DayListProps } from './DayList';
export type { DayCount } from './DayList';

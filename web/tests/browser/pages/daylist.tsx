// The day list in a window-sized scrolling area, as the main screen shows it. The scenario's
// options give the focus day (`focusDate`, YYYY-MM-DD, default today) and `dayCount` (1 or 3).
import { parseLocalIsoDate } from '../../../planning/calendar/days';
import { DayListOverStore } from '../../../planning/daylist/testing/DayListOverStore';
import { mountHarness } from './mountHarness';

mountHarness(({ options = {} }) => {
  const focusDate = typeof options.focusDate === 'string' ? parseLocalIsoDate(options.focusDate) : null;
  return (
    <div className="h-screen text-gray-200">
      <DayListOverStore focusDate={focusDate ?? new Date()} dayCount={options.dayCount === 3 ? 3 : 1} />
    </div>
  );
});

// The week grid with its host in a window-sized scrolling area, as the main screen shows it. The
// scenario's options give the focus day (`focusDate`, YYYY-MM-DD, default today) and `dayCount`
// (1, 3, 5 or 7).
import { CalendarOverStore } from '../../../planning/calendar/testing/CalendarOverStore';
import { parseLocalIsoDate } from '../../../planning/calendar/days';
import { mountHarness } from './mountHarness';

mountHarness(({ options = {} }) => {
  const focusDate = typeof options.focusDate === 'string' ? parseLocalIsoDate(options.focusDate) : null;
  const dayCount = [1, 3, 5, 7].includes(Number(options.dayCount)) ? Number(options.dayCount) : 7;
  return (
    <div className="h-screen overflow-y-auto p-4 text-gray-200">
      <CalendarOverStore focusDate={focusDate ?? undefined} dayCount={dayCount} />
    </div>
  );
});

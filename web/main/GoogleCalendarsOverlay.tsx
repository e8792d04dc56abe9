// The Google calendars panel over the whole window, dimmed and blurred; a press beside the panel
// or Escape closes it.
import { useEscapeToClose } from '../shell/kit';
import { GoogleCalendarsPanel, type GoogleCalendarsPanelProps } from './GoogleCalendarsPanel';

export function GoogleCalendarsOverlay(props: GoogleCalendarsPanelProps & { onClose: () => void }) {
  useEscapeToClose(true, props.onClose);
  return (
    <div
      className="fixed inset-0 z-[120] flex items-center justify-center bg-black/60 p-4 backdrop-blur-sm"
      onClick={(event) => {
        if (event.target === event.currentTarget) props.onClose();
      }}
    >
      <GoogleCalendarsPanel {...props} />
    </div>
  );
}

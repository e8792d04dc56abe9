// The day headings of the conversation history: "HOJE", "ONTEM", else the day and short month.
import { calendarDaysBetween } from '../planning/calendar/days';
import type { Conversation } from './conversationRecords';

const dayMonth = new Intl.DateTimeFormat('pt-BR', { day: '2-digit', month: 'short' });

export function historyDayLabel(updatedAt: Date, today: Date = new Date()): string {
  const days = calendarDaysBetween(updatedAt, today);
  if (days === 0) return 'HOJE';
  if (days === 1) return 'ONTEM';
  return dayMonth.format(updatedAt).replace('.', '').toUpperCase();
}

export interface HistoryRow {
  conversation: Conversation;
  /** The heading shown above this row: the first of each run with the same label. */
  heading: string | null;
}

export function historyRows(conversations: readonly Conversation[], today: Date = new Date()): HistoryRow[] {
  let previous: string | null = null;
  return conversations.map((conversation) => {
    const label = historyDayLabel(new Date(conversation.updatedAt), today);
    const heading = label === previous ? null : label;
    previous = label;
    return { conversation, heading };
  });
}

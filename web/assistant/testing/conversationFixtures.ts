// Records shaped as the backend sends them, for the assistant's tests.
import { testUserId as USER_ID } from '../../planning/testing/records';
import type { Conversation, ConversationMessage, TaskDraft } from '../conversationRecords';

export { USER_ID };
export const STAMP = '2026-12-16T10:00:00.000Z';

export function conversation(id: string, overrides: Partial<Conversation> = {}): Conversation {
  return { id, userId: USER_ID, title: null, createdAt: STAMP, updatedAt: STAMP, ...overrides };
}

export function message(
  id: string,
  role: ConversationMessage['role'],
  content: string,
  overrides: Partial<ConversationMessage> = {},
): ConversationMessage {
  return { id, conversationId: 'c1', role, content, metadata: null, createdAt: STAMP, ...overrides };
}

export function draft(title: string, overrides: Partial<TaskDraft> = {}): TaskDraft {
  return { title, group: 'Geral', type: 'standard', ...overrides };
}

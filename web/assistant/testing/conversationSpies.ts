// The conversation service answered in memory, for component tests: one conversation "c1" that
// echoes each message with the assistant's reply the test chooses.
import { vi, type MockInstance } from 'vitest';
import type { Conversation, ConversationMessage } from '../conversationRecords';
import { conversationService } from '../conversationService';
import { conversation, message } from './conversationFixtures';

export interface ConversationSpies {
  reply: (content: string) => ConversationMessage;
  sendMessage: MockInstance<typeof conversationService.sendMessage>;
}

let counter = 0;

export function spyOnConversations(
  list: Conversation[] = [],
  detail: ConversationMessage[] = [],
): ConversationSpies {
  vi.spyOn(conversationService, 'listConversations').mockResolvedValue({
    items: list,
    page: 1,
    limit: 20,
    hasMore: false,
  });
  vi.spyOn(conversationService, 'createConversation').mockResolvedValue(conversation('c1'));
  vi.spyOn(conversationService, 'getConversation').mockImplementation(async (id) => ({
    ...conversation(id),
    messages: detail,
  }));
  vi.spyOn(conversationService, 'deleteConversation').mockResolvedValue();
  const spies: ConversationSpies = {
    reply: (content: string) => message(`r${++counter}`, 'assistant', `Recebi: ${content}`),
    sendMessage: vi.spyOn(conversationService, 'sendMessage'),
  };
  spies.sendMessage.mockImplementation(async (_id, content) => ({
    userMessage: message(`u${++counter}`, 'user', content),
    assistantMessage: spies.reply(content),
  }));
  return spies;
}

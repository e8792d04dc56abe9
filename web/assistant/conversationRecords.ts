// The assistant's records as the backend sends them. Every answer is checked against these; an
// answer that does not fit fails its call like a transport error.
import { z } from 'zod';

export const taskDraftSchema = z.object({
  title: z.string(),
  group: z.string(),
  type: z.enum(['standard', 'quick']),
  estimate: z.number().nullable().optional(),
  startDate: z.string().nullable().optional(),
  endDate: z.string().nullable().optional(),
  groupColor: z.string().nullable().optional(),
});
export type TaskDraft = z.infer<typeof taskDraftSchema>;

// The kind is kept as text: a kind this page does not know is still shown, as itself.
export const messageActionSchema = z.object({
  kind: z.string(),
  id: z.string().optional(),
  title: z.string().optional(),
});
export type MessageAction = z.infer<typeof messageActionSchema>;

export const MAX_SUGGESTED_REPLIES = 3;

export const messageMetadataSchema = z.object({
  drafts: z.array(taskDraftSchema).optional(),
  actions: z.array(messageActionSchema).optional(),
  suggestedReplies: z.array(z.string()).max(MAX_SUGGESTED_REPLIES).optional(),
});
export type MessageMetadata = z.infer<typeof messageMetadataSchema>;

export const conversationMessageSchema = z.object({
  id: z.string(),
  conversationId: z.string(),
  role: z.enum(['user', 'assistant']),
  content: z.string(),
  metadata: messageMetadataSchema.nullable().optional(),
  createdAt: z.string(),
});
export type ConversationMessage = z.infer<typeof conversationMessageSchema>;

export const conversationSchema = z.object({
  id: z.string(),
  userId: z.string(),
  title: z.string().nullable(),
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type Conversation = z.infer<typeof conversationSchema>;

export const conversationDetailSchema = conversationSchema.extend({
  messages: z.array(conversationMessageSchema),
});
export type ConversationDetail = z.infer<typeof conversationDetailSchema>;

export const conversationPageSchema = z.object({
  items: z.array(conversationSchema),
  page: z.number(),
  limit: z.number(),
  hasMore: z.boolean(),
});
export type ConversationPage = z.infer<typeof conversationPageSchema>;

export const sendMessageResponseSchema = z.object({
  userMessage: conversationMessageSchema,
  assistantMessage: conversationMessageSchema,
});
export type SendMessageResponse = z.infer<typeof sendMessageResponseSchema>;

export interface CommitDraftsRequest {
  sourceMessageId: string;
  drafts: TaskDraft[];
}

export const commitDraftsResponseSchema = z.object({
  message: conversationMessageSchema,
  createdTaskIds: z.array(z.string()),
});
export type CommitDraftsResponse = z.infer<typeof commitDraftsResponseSchema>;

export const transcriptionSchema = z.object({ text: z.string() });

// The assistant's conversations on the backend. Every method logs what failed and raises a fixed
// text; an answer that does not fit its record takes the same path.
import { apiClient } from '../account/apiClient';
import { withFixedError } from '../planning/data/failure';
import { idSegment } from '../planning/data/servicePath';
import {
  commitDraftsResponseSchema,
  conversationDetailSchema,
  conversationPageSchema,
  conversationSchema,
  sendMessageResponseSchema,
  transcriptionSchema,
  type CommitDraftsRequest,
  type CommitDraftsResponse,
  type Conversation,
  type ConversationDetail,
  type ConversationPage,
  type SendMessageResponse,
  type TaskDraft,
} from './conversationRecords';
import { recordingFileName } from './recordingFile';

const BASE = '/agent/conversations';
export const TRANSCRIBE_FAILED = 'Falha ao transcrever o áudio';

export const conversationService = {
  listConversations(page = 1, limit = 20): Promise<ConversationPage> {
    return withFixedError('Error listing conversations:', 'Failed to list conversations', async () => {
      const { data } = await apiClient.get<unknown>(BASE, { params: { page, limit } });
      return conversationPageSchema.parse(data);
    });
  },

  createConversation(): Promise<Conversation> {
    return withFixedError('Error creating conversation:', 'Failed to create conversation', async () => {
      const { data } = await apiClient.post<unknown>(BASE);
      return conversationSchema.parse(data);
    });
  },

  getConversation(id: string): Promise<ConversationDetail> {
    return withFixedError('Error fetching conversation:', 'Failed to fetch conversation', async () => {
      const { data } = await apiClient.get<unknown>(`${BASE}/${idSegment(id)}`);
      return conversationDetailSchema.parse(data);
    });
  },

  deleteConversation(id: string): Promise<void> {
    return withFixedError('Error deleting conversation:', 'Failed to delete conversation', async () => {
      await apiClient.delete(`${BASE}/${idSegment(id)}`);
    });
  },

  sendMessage(id: string, content: string, previewMode: boolean): Promise<SendMessageResponse> {
    return withFixedError('Error sending message:', 'Failed to send message', async () => {
      const { data } = await apiClient.post<unknown>(`${BASE}/${idSegment(id)}/messages`, {
        content,
        previewMode,
      });
      return sendMessageResponseSchema.parse(data);
    });
  },

  commitDrafts(id: string, sourceMessageId: string, drafts: TaskDraft[]): Promise<CommitDraftsResponse> {
    return withFixedError('Error committing drafts:', 'Failed to commit drafts', async () => {
      const body: CommitDraftsRequest = { sourceMessageId, drafts };
      const { data } = await apiClient.post<unknown>(`${BASE}/${idSegment(id)}/commit-drafts`, body);
      return commitDraftsResponseSchema.parse(data);
    });
  },

  /** The recording's text, as the backend heard it (not trimmed). */
  transcribe(audio: Blob): Promise<string> {
    return withFixedError('Error transcribing audio:', TRANSCRIBE_FAILED, async () => {
      const form = new FormData();
      form.append('audio', new File([audio], recordingFileName(audio.type), { type: audio.type }));
      // The client's default JSON type would make axios send the form as a JSON string; this
      // type keeps it a form, and the browser then writes the type with its boundary.
      const { data } = await apiClient.post<unknown>(`${BASE}/transcribe`, form, {
        headers: { 'Content-Type': 'multipart/form-data' },
      });
      return transcriptionSchema.parse(data).text;
    });
  },
};

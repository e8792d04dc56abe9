// One conversation view's state: the conversations listed so far, the open one's messages, and
// sending, approving and discarding with the page updated before the backend answers. Calls of
// one instance may overlap, so every result lands through a functional update.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useLatest } from '../shell/kit/useLatest';
import { useCurrentState } from './useCurrentState';
import { useUser } from '../account/UserProvider';
import { useCalendarDataNow } from '../planning/data/CalendarDataProvider';
import { useToast } from '../shell/toast';
import { planApproval } from './approvalPlan';
import type { Conversation, ConversationMessage, MessageMetadata, TaskDraft } from './conversationRecords';
import { conversationService } from './conversationService';
import { failureText } from '../shell/describeError';
import { isUnanswered } from '../planning/data/failure';
import { reloadWhenBackendAnswers } from '../planning/data/reloadWhenAnswered';
import { rememberSettledProposal, SETTLED_METADATA, withSettledProposals } from './settledProposals';

const PAGE_SIZE = 20;
const TITLE_LENGTH = 60;
// Sent with every message; the page offers no way to commit straight from a message.
const PREVIEW_MODE = true;
export const ADJUST_DRAFTS_TEXT = 'Quero ajustar essas tarefas';
export const APPROVAL_FAILED_TOAST = 'Não foi possível aprovar as tarefas.';
export const APPROVAL_OUTCOME_UNKNOWN =
  'O servidor não respondeu a tempo: as tarefas podem ter sido criadas ou não. A conversa e a agenda mostrarão o que ficou salvo assim que ele responder.';

export interface UseConversationsOptions {
  /** Tasks or schedules may have changed on the backend. */
  onChange?: () => void;
}

export interface ConversationsState {
  conversations: Conversation[];
  activeId: string | null;
  messages: ConversationMessage[];
  previewMode: boolean;
  isSending: boolean;
  isLoading: boolean;
  error: string | null;
  hasMoreConversations: boolean;
  isLoadingMore: boolean;
  loadConversation: (id: string) => Promise<void>;
  startNewConversation: () => Promise<void>;
  deleteConversation: (id: string) => Promise<void>;
  loadMoreConversations: () => Promise<void>;
  /** Resolves true when the message was sent, false when it was dropped or failed. */
  sendMessage: (text: string) => Promise<boolean>;
  approveDrafts: (messageId: string, drafts: TaskDraft[]) => Promise<void>;
  discardDrafts: (messageId: string) => Promise<boolean>;
  /** The user removed every draft of the message: it is not offered for approval again. */
  settleDrafts: (messageId: string) => void;
}

function withMetadata(messages: ConversationMessage[], id: string, metadata: MessageMetadata) {
  return messages.map((message) => (message.id === id ? { ...message, metadata } : message));
}

function moveToFront(list: Conversation[], id: string, change: (c: Conversation) => Conversation) {
  const found = list.find((conversation) => conversation.id === id);
  if (!found) return list;
  return [change(found), ...list.filter((conversation) => conversation.id !== id)];
}

export function useConversations({ onChange }: UseConversationsOptions = {}): ConversationsState {
  const store = useCalendarDataNow();
  const { showError } = useToast();
  const { user } = useUser();

  const [conversations, setConversations] = useState<Conversation[]>([]);
  const [messages, setMessages] = useState<ConversationMessage[]>([]);
  const [isLoading, setIsLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // What the operations check before they act: the open conversation and what is under way.
  const [{ activeId, isSending, hasMoreConversations, isLoadingMore }, view] = useCurrentState({
    activeId: null as string | null,
    isSending: false,
    hasMoreConversations: false,
    isLoadingMore: false,
  });

  // The operations keep one identity for the life of the view (the message list's bubbles rely on
  // it), so what they read at call time comes from these refs.
  const latest = useLatest({ store, showError, userId: user?.id ?? '', onChange, messages });
  const pageRef = useRef(1);
  const firstPageAsked = useRef(false);
  // Proposals whose approval was sent and not refused: sending one again while its outcome is
  // unknown could create every task twice.
  const sentApprovals = useRef(new Set<string>());
  // The answers this view received, by conversation: an answer belongs to the conversation it
  // was sent in, and one that lands while another is shown must not be lost to a load of its
  // own conversation that the backend answered before storing it.
  const received = useRef(new Map<string, ConversationMessage[]>());

  /** Adds an answer to its conversation: on screen when that one is shown, else kept for its load. */
  const deliver = useCallback(
    (conversationId: string, answers: ConversationMessage[], drop?: ConversationMessage) => {
      received.current.set(conversationId, [...(received.current.get(conversationId) ?? []), ...answers]);
      if (view.get().activeId !== conversationId) return;
      setMessages((list) => {
        const ids = new Set(answers.map((message) => message.id));
        return [...list.filter((message) => message !== drop && !ids.has(message.id)), ...answers];
      });
    },
    [view],
  );

  const setActiveId = useCallback((id: string | null) => view.set({ activeId: id }), [view]);
  const setSending = useCallback((value: boolean) => view.set({ isSending: value }), [view]);

  useEffect(() => {
    // Strict mode runs this effect twice on one instance; the page is asked for once.
    if (firstPageAsked.current) return;
    firstPageAsked.current = true;
    conversationService.listConversations(1, PAGE_SIZE).then(
      (page) => {
        setConversations(page.items);
        view.set({ hasMoreConversations: page.hasMore });
        pageRef.current = 1;
      },
      (failure: unknown) => setError(failureText(failure, 'Erro ao carregar conversas')),
    );
  }, [view]);

  const loadMoreConversations = useCallback(async () => {
    const { isLoadingMore: loadingMore, hasMoreConversations: hasMore } = view.get();
    if (loadingMore || !hasMore) return;
    view.set({ isLoadingMore: true });
    try {
      const next = pageRef.current + 1;
      const page = await conversationService.listConversations(next, PAGE_SIZE);
      setConversations((list) => {
        const known = new Set(list.map((conversation) => conversation.id));
        return [...list, ...page.items.filter((conversation) => !known.has(conversation.id))];
      });
      view.set({ hasMoreConversations: page.hasMore });
      pageRef.current = next;
    } catch (failure) {
      setError(failureText(failure, 'Erro ao carregar mais conversas'));
    } finally {
      view.set({ isLoadingMore: false });
    }
  }, [view]);

  const loadConversation = useCallback(
    async (id: string) => {
      setIsLoading(true);
      setError(null);
      try {
        const detail = await conversationService.getConversation(id);
        const listed = new Set(detail.messages.map((message) => message.id));
        const missing = (received.current.get(id) ?? []).filter((message) => !listed.has(message.id));
        setMessages(withSettledProposals([...detail.messages, ...missing], latest.current.userId));
        setActiveId(id);
      } catch (failure) {
        setError(failureText(failure, 'Erro ao carregar conversa'));
      } finally {
        setIsLoading(false);
      }
    },
    [latest, setActiveId],
  );

  const createAndOpen = useCallback(async (): Promise<Conversation | null> => {
    try {
      const created = await conversationService.createConversation();
      setConversations((list) => [created, ...list.filter((c) => c.id !== created.id)]);
      setActiveId(created.id);
      return created;
    } catch (failure) {
      setError(failureText(failure, 'Erro ao criar conversa'));
      return null;
    }
  }, [setActiveId]);

  const startNewConversation = useCallback(async () => {
    setError(null);
    if (await createAndOpen()) setMessages([]);
  }, [createAndOpen]);

  const deleteConversation = useCallback(
    async (id: string) => {
      try {
        await conversationService.deleteConversation(id);
        setConversations((list) => list.filter((conversation) => conversation.id !== id));
        if (view.get().activeId === id) {
          setMessages([]);
          setActiveId(null);
        }
      } catch (failure) {
        setError(failureText(failure, 'Erro ao apagar conversa'));
      }
    },
    [view, setActiveId],
  );

  const sendMessage = useCallback(
    async (text: string): Promise<boolean> => {
      if (!text.trim() || view.get().isSending) return false;
      setError(null);
      setSending(true);
      try {
        let conversationId = view.get().activeId;
        if (conversationId === null) {
          const created = await createAndOpen();
          if (!created) return false;
          conversationId = created.id;
        }
        const now = Date.now();
        const optimistic: ConversationMessage = {
          id: `temp-${now}`,
          conversationId,
          role: 'user',
          content: text,
          createdAt: new Date(now).toISOString(),
        };
        setMessages((list) => [...list, optimistic]);
        try {
          const answer = await conversationService.sendMessage(conversationId, text, PREVIEW_MODE);
          deliver(conversationId, [answer.userMessage, answer.assistantMessage], optimistic);
          const updatedAt = new Date().toISOString();
          setConversations((list) =>
            moveToFront(list, conversationId, (conversation) => ({
              ...conversation,
              updatedAt,
              title: conversation.title ?? text.slice(0, TITLE_LENGTH),
            })),
          );
          if ((answer.assistantMessage.metadata?.actions?.length ?? 0) > 0) latest.current.onChange?.();
          return true;
        } catch (failure) {
          setError(failureText(failure, 'Erro ao enviar mensagem'));
          setMessages((list) => list.filter((message) => message !== optimistic));
          return false;
        }
      } finally {
        setSending(false);
      }
    },
    [view, setSending, createAndOpen, deliver, latest],
  );

  // After an approval without answer: the tasks, and the conversation when it is still open, as
  // the backend holds them. A proposal the backend still offers may be approved again.
  const reloadAfterApproval = useCallback(
    (conversationId: string, messageId: string) =>
      reloadWhenBackendAnswers(async () => {
        const { store: current } = latest.current;
        await Promise.all([
          current.refetchTasks(),
          current.refetchSchedulesWithoutTasks(),
          current.refetchCategories(),
        ]);
        const detail = await conversationService.getConversation(conversationId);
        const source = detail.messages.find((message) => message.id === messageId);
        if ((source?.metadata?.drafts?.length ?? 0) > 0) sentApprovals.current.delete(messageId);
        if (view.get().activeId !== conversationId) return;
        setMessages(withSettledProposals(detail.messages, latest.current.userId));
        // The conversation now shows what happened; the notice of the unknown outcome has served.
        setError((shown) => (shown === APPROVAL_OUTCOME_UNKNOWN ? null : shown));
      }),
    [latest, view],
  );

  const approveDrafts = useCallback(
    async (messageId: string, drafts: TaskDraft[]) => {
      const conversationId = view.get().activeId;
      if (conversationId === null) return;
      if (sentApprovals.current.has(messageId)) return;
      sentApprovals.current.add(messageId);
      setError(null);
      const { store: current, showError: toast, userId, onChange: changed } = latest.current;
      const plan = planApproval(drafts, current.categories, userId, new Date().toISOString());
      for (const task of plan.tasks) current.addTaskLocal(task);
      setMessages((list) => withMetadata(list, messageId, plan.doneMetadata));
      try {
        const answer = await conversationService.commitDrafts(conversationId, messageId, plan.drafts);
        if (plan.anyNewGroup) void current.refetchCategories();
        plan.tasks.forEach((task, index) => {
          const createdId = answer.createdTaskIds[index];
          if (createdId !== undefined) current.replaceTaskId(task.id, createdId);
        });
        if (plan.anyDated) {
          void current.refetchTasks();
          void current.refetchSchedulesWithoutTasks();
        }
        deliver(conversationId, [answer.message]);
      } catch (failure) {
        if (isUnanswered(failure)) {
          // The drafts stay shown as done, so they cannot be approved twice.
          toast(APPROVAL_OUTCOME_UNKNOWN);
          setError(APPROVAL_OUTCOME_UNKNOWN);
          reloadAfterApproval(conversationId, messageId);
          changed?.();
          return;
        }
        sentApprovals.current.delete(messageId);
        for (const task of plan.tasks) current.removeTaskLocal(task.id);
        setMessages((list) => withMetadata(list, messageId, { drafts }));
        toast(APPROVAL_FAILED_TOAST);
        void current.refetchTasks();
        setError(failureText(failure, 'Erro ao aprovar tarefas'));
        changed?.();
      }
    },
    [latest, view, deliver, reloadAfterApproval],
  );

  const discardDrafts = useCallback(
    async (messageId: string) => {
      const before = latest.current.messages.find((message) => message.id === messageId)?.metadata;
      setMessages((list) => withMetadata(list, messageId, SETTLED_METADATA));
      const sent = await sendMessage(ADJUST_DRAFTS_TEXT);
      // The drafts stay the user's to approve while the request to adjust them has not gone.
      if (!sent && before) setMessages((list) => withMetadata(list, messageId, before));
      if (sent) rememberSettledProposal(latest.current.userId, messageId);
      return sent;
    },
    [latest, sendMessage],
  );

  const settleDrafts = useCallback(
    (messageId: string) => rememberSettledProposal(latest.current.userId, messageId),
    [latest],
  );

  return {
    conversations,
    activeId,
    messages,
    previewMode: PREVIEW_MODE,
    isSending,
    isLoading,
    error,
    hasMoreConversations,
    isLoadingMore,
    loadConversation,
    startNewConversation,
    deleteConversation,
    loadMoreConversations,
    sendMessage,
    approveDrafts,
    discardDrafts,
    settleDrafts,
  };
}

// The message area of the chat: loading, the empty invitation, the bubbles, the suggested
// replies, the typing dots and the last error. Memoised, so typing in the input below renders
// none of it.
import { memo, useEffect, useRef } from 'react';
import type { ConversationMessage, TaskDraft } from './conversationRecords';
import { MessageBubble } from './MessageBubble';
import { SuggestedReplies } from './SuggestedReplies';

export interface ChatMessagesProps {
  messages: ConversationMessage[];
  isLoading: boolean;
  isSending: boolean;
  error: string | null;
  onApproveDrafts: (messageId: string, drafts: TaskDraft[]) => Promise<void>;
  onDiscardDrafts: (messageId: string) => void;
  onDraftsEmptied: (messageId: string) => void;
  onSend: (text: string) => void;
}

const TYPING_DELAYS_MS = [0, 220, 440];

export const ChatMessages = memo(function ChatMessages({
  messages,
  isLoading,
  isSending,
  error,
  onApproveDrafts,
  onDiscardDrafts,
  onDraftsEmptied,
  onSend,
}: ChatMessagesProps) {
  const end = useRef<HTMLDivElement>(null);
  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' });
  }, [messages.length, isSending]);

  const last = messages.at(-1);
  const suggestions = last?.role === 'assistant' && !isSending ? (last.metadata?.suggestedReplies ?? []) : [];
  const empty = !isLoading && messages.length === 0 && !isSending;

  return (
    <div className={`h-full px-5 py-4 ${messages.length > 0 ? 'overflow-y-auto' : 'overflow-hidden'}`}>
      {isLoading && <p className="py-2 text-center text-xs text-gray-500">Carregando…</p>}
      {empty && (
        <div className="flex h-full items-center justify-center">
          <p className="max-w-xs text-center text-sm text-gray-500">
            Solte o que está na sua cabeça — a Mavi encontra os horários.
          </p>
        </div>
      )}
      <div className="space-y-4">
        {messages.map((message) => (
          <MessageBubble
            key={message.id}
            message={message}
            onApproveDrafts={onApproveDrafts}
            onDiscardDrafts={onDiscardDrafts}
            onDraftsEmptied={onDraftsEmptied}
            disabled={isSending}
          />
        ))}
        {suggestions.length > 0 && <SuggestedReplies suggestions={suggestions} onSend={onSend} />}
        {isSending && (
          <div className="flex items-center gap-1 py-1" aria-label="Mavi está escrevendo">
            {TYPING_DELAYS_MS.map((delay) => (
              <span key={delay} className="typing-dot" style={{ animationDelay: `${delay}ms` }} />
            ))}
          </div>
        )}
        {error && (
          <div
            role="status"
            className="rounded-lg border border-red-500/40 bg-red-500/10 px-3 py-2 text-xs text-red-300"
          >
            {error}
          </div>
        )}
      </div>
      <div ref={end} />
    </div>
  );
});

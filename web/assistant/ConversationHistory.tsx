// The past conversations, newest use first under day headings, sliding in over the messages.
// Scrolling near its end loads further pages.
import type { UIEvent } from 'react';
import { TrashIcon } from '../shell/kit';
import type { Conversation } from './conversationRecords';
import { historyRows } from './historyDays';

const LOAD_MORE_WITHIN_PX = 120;

export interface ConversationHistoryProps {
  conversations: readonly Conversation[];
  activeId: string | null;
  hasMore: boolean;
  isLoadingMore: boolean;
  onOpen: (id: string) => void;
  onDelete: (id: string) => void;
  onLoadMore: () => void;
  onClose: () => void;
}

export function ConversationHistory(props: ConversationHistoryProps) {
  const { conversations, activeId, hasMore, isLoadingMore, onLoadMore } = props;
  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    const panel = event.currentTarget;
    if (panel.scrollHeight - panel.scrollTop - panel.clientHeight <= LOAD_MORE_WITHIN_PX) onLoadMore();
  };

  return (
    <div className="absolute inset-0 z-10">
      <div className="absolute inset-0 bg-black/20" onClick={props.onClose} aria-hidden="true" />
      <div
        role="region"
        aria-label="Histórico de conversas"
        onScroll={onScroll}
        className="absolute inset-y-0 left-0 w-[62%] max-w-[300px] overflow-y-auto border-r border-[#1b2130] bg-[#0c111c] px-2 py-3"
        style={{ animation: 'mavi-hist-in 260ms cubic-bezier(.2,.8,.2,1) both' }}
      >
        {conversations.length === 0 ? (
          <p className="px-2 py-4 text-xs text-gray-500">Nenhuma conversa ainda.</p>
        ) : (
          <ul>
            {historyRows(conversations).map(({ conversation, heading }) => (
              <li key={conversation.id}>
                {heading && (
                  <p className="px-2 pb-1 pt-3 text-[10px] font-medium tracking-wider text-gray-500 first:pt-0">
                    {heading}
                  </p>
                )}
                <div
                  className={`group/conversation flex items-center rounded-lg ${
                    conversation.id === activeId
                      ? 'bg-[#1b2130] text-gray-100'
                      : 'text-gray-300 hover:bg-[#151b29]'
                  }`}
                >
                  <button
                    type="button"
                    onClick={() => props.onOpen(conversation.id)}
                    className="min-w-0 flex-1 truncate px-2 py-1.5 text-left text-xs"
                  >
                    {conversation.title ?? 'Sem título'}
                  </button>
                  <button
                    type="button"
                    title="Apagar"
                    onClick={() => props.onDelete(conversation.id)}
                    className="mr-1 rounded p-1 text-gray-500 opacity-0 transition-opacity hover:text-red-300 focus:opacity-100 group-hover/conversation:opacity-100"
                  >
                    <TrashIcon className="h-3.5 w-3.5" />
                  </button>
                </div>
              </li>
            ))}
          </ul>
        )}
        {hasMore && (
          <button
            type="button"
            disabled={isLoadingMore}
            onClick={onLoadMore}
            className="mt-2 w-full rounded-lg px-2 py-1.5 text-xs text-[#c9a8f5] hover:bg-[#151b29] disabled:opacity-60"
          >
            {isLoadingMore ? 'Carregando…' : 'Carregar mais'}
          </button>
        )}
      </div>
    </div>
  );
}

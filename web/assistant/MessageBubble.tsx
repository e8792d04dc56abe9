// One message of a conversation: the user's words as written, or the assistant's text with what
// it did and the drafts it proposes. Memoised: a conversation view re-renders on every keystroke
// of its input, and its bubbles must not.
import { memo } from 'react';
import { actionLabel } from './actionLabels';
import type { ConversationMessage, TaskDraft } from './conversationRecords';
import { DraftEditor } from './DraftEditor';
import { MessageText } from './MessageText';

export interface MessageBubbleProps {
  message: ConversationMessage;
  onApproveDrafts: (messageId: string, drafts: TaskDraft[]) => void | Promise<void>;
  onDiscardDrafts: (messageId: string) => void;
  onDraftsEmptied?: (messageId: string) => void;
  disabled?: boolean;
  approveLabel?: string;
  approvingLabel?: string;
}

export const MessageBubble = memo(function MessageBubble({
  message,
  onApproveDrafts,
  onDiscardDrafts,
  onDraftsEmptied,
  disabled = false,
  approveLabel,
  approvingLabel,
}: MessageBubbleProps) {
  if (message.role === 'user') {
    return (
      <div className="flex justify-end">
        <div className="max-w-[80%] whitespace-pre-wrap break-words rounded-2xl rounded-br-md bg-[#232b3d] px-3.5 py-2 text-sm text-gray-100">
          {message.content}
        </div>
      </div>
    );
  }

  const actions = message.metadata?.actions ?? [];
  const drafts = message.metadata?.drafts ?? [];
  return (
    <div className="max-w-full text-sm leading-relaxed text-gray-200">
      {message.content && (
        <p className="whitespace-pre-wrap break-words">
          <MessageText text={message.content} />
        </p>
      )}
      {actions.length > 0 && (
        <ul className="mt-1.5 space-y-0.5 text-xs text-gray-400">
          {actions.map((action, index) => (
            <li key={index}>
              <span className="mr-1.5 text-emerald-400">✓</span>
              {actionLabel(action.kind)}
              {action.title !== undefined && `: ${action.title}`}
            </li>
          ))}
        </ul>
      )}
      {drafts.length > 0 && actions.length === 0 && (
        <DraftEditor
          initialDrafts={drafts}
          onApprove={(edited) => onApproveDrafts(message.id, edited)}
          onDiscard={() => onDiscardDrafts(message.id)}
          onAllRemoved={() => onDraftsEmptied?.(message.id)}
          disabled={disabled}
          approveLabel={approveLabel}
          approvingLabel={approvingLabel}
        />
      )}
    </div>
  );
});

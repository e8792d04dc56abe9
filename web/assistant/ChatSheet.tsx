// The conversation with Mavi as a bottom sheet over the whole window: history, messages, draft
// approval, suggested replies and voice notes. It stays mounted while closed, so the conversation
// and the typed text survive closing and reopening.
import { useCallback, useEffect, useState } from 'react';
import { useLatest } from '../shell/kit/useLatest';
import { createPortal } from 'react-dom';
import { ArrowUpIcon, CloseIcon, EditNoteIcon, HistoryIcon, MicIcon } from '../shell/kit';
import { useToast } from '../shell/toast';
import { AssistantOrb } from '../shell/kit/AssistantOrb';
import { ChatMessages } from './ChatMessages';
import { handleComposerKey, keepInBox, useGrowingBox } from './composerInput';
import { ConversationHistory } from './ConversationHistory';
import { RecorderFrame } from './RecorderFrame';
import { useConversations } from './useConversations';
import { useVoiceRecorder } from './useVoiceRecorder';

export interface ChatSheetProps {
  isOpen: boolean;
  onClose: () => void;
  compact?: boolean;
  onChange?: () => void;
  seedText?: string | null;
  onSeedConsumed?: () => void;
  initialText?: string | null;
  onInitialConsumed?: () => void;
}

const SEED_DELAY_MS = 220;
const FOCUS_DELAY_MS = 260;
const EASE = 'cubic-bezier(.2,.8,.2,1)';

function sheetPlacement(compact: boolean) {
  return compact
    ? { right: '24px', width: 'min(440px, calc(100% - 64px))' }
    : {
        right: 'calc((100vw - 384px - min(680px, calc(100vw - 432px))) / 2)',
        width: 'min(680px, calc(100vw - 432px))',
      };
}

const roundButton =
  'flex h-8 w-8 items-center justify-center rounded-full text-gray-400 transition-colors hover:bg-[#1b2130] hover:text-gray-100';

export function ChatSheet({
  isOpen,
  onClose,
  compact = false,
  onChange,
  seedText = null,
  onSeedConsumed,
  initialText = null,
  onInitialConsumed,
}: ChatSheetProps) {
  const conversation = useConversations({ onChange });
  const { sendMessage, isSending } = conversation;
  const { showError } = useToast();
  const [input, setInput] = useState('');
  const [historyOpen, setHistoryOpen] = useState(false);
  const box = useGrowingBox(input, 52, 140);

  // A text the page could not send (a send under way, a failure) goes back into the input.
  const send = useCallback(
    async (text: string) => {
      if (!(await sendMessage(text))) setInput((current) => keepInBox(current, text));
    },
    [sendMessage],
  );
  const sendFromPage = useCallback((text: string) => void send(text), [send]);

  const recorder = useVoiceRecorder({ onTranscript: sendFromPage, onError: showError });

  const latest = useLatest({ send, onSeedConsumed, onInitialConsumed });

  useEffect(() => {
    if (!isOpen || !seedText) return;
    const timer = setTimeout(() => {
      latest.current.onSeedConsumed?.();
      void latest.current.send(seedText);
    }, SEED_DELAY_MS);
    return () => clearTimeout(timer);
  }, [isOpen, latest, seedText]);

  // The initial text is taken while rendering, so the input never shows a frame without it. An
  // empty one still hands the focus over at once (the compact composer gives its focus up on
  // being focused): a user who clicks and types at once would lose the first letters to the
  // opening's delayed focus.
  const [takenInitial, setTakenInitial] = useState<string | null>(null);
  if (isOpen && initialText !== null && initialText !== takenInitial) {
    setTakenInitial(initialText);
    setInput((current) => keepInBox(current, initialText));
  } else if (initialText === null && takenInitial !== null) {
    setTakenInitial(null);
  }
  useEffect(() => {
    if (takenInitial === null) return;
    box.current?.focus({ preventScroll: true });
    latest.current.onInitialConsumed?.();
  }, [takenInitial, box, latest]);

  useEffect(() => {
    if (!isOpen) return;
    const timer = setTimeout(() => box.current?.focus(), FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [isOpen, box]);

  const submit = () => {
    const text = input.trim();
    if (!text || isSending) return;
    setInput('');
    void send(text);
  };

  const closeHistory = useCallback(() => setHistoryOpen(false), []);
  const noting = recorder.state !== 'idle';

  return createPortal(
    <>
      <div
        className="fixed inset-0 z-[130]"
        style={{ pointerEvents: isOpen ? 'auto' : 'none' }}
        onClick={onClose}
        aria-hidden="true"
      />
      <section
        role="dialog"
        aria-label="Conversa com a Mavi"
        aria-hidden={!isOpen}
        inert={!isOpen}
        className="fixed bottom-0 z-[140] flex flex-col overflow-hidden rounded-t-[22px] border-x border-t border-[#1b2130] bg-[#0f1420]"
        style={{
          ...sheetPlacement(compact),
          height: 'min(560px, 82%)',
          transform: isOpen ? 'translateY(0)' : 'translateY(100%)',
          // Closed below the window, its shadow would still show above the edge.
          boxShadow: isOpen ? '0 -12px 40px -18px rgba(0, 0, 0, 0.6)' : 'none',
          transition: `transform .42s ${EASE}, right .45s ${EASE}, width .45s ${EASE}`,
        }}
      >
        <header className="relative flex h-14 shrink-0 items-center gap-1 border-b border-[#1b2130] px-3">
          <button
            type="button"
            title="Histórico de conversas"
            aria-pressed={historyOpen}
            onClick={() => setHistoryOpen((open) => !open)}
            className={`${roundButton} ${historyOpen ? 'bg-[#1b2130] text-[#c9a8f5]' : ''}`}
          >
            <HistoryIcon className="h-4 w-4" />
          </button>
          <button
            type="button"
            title="Nova conversa"
            onClick={() => {
              setHistoryOpen(false);
              void conversation.startNewConversation();
            }}
            className={roundButton}
          >
            <EditNoteIcon className="h-4 w-4" />
          </button>
          <h2 className="pointer-events-none absolute inset-x-0 flex items-center justify-center gap-2 font-display text-base text-gray-100">
            <AssistantOrb size={22} active={isSending} />
            Mavi
          </h2>
          <button type="button" title="Fechar" onClick={onClose} className={`${roundButton} ml-auto`}>
            <CloseIcon className="h-4 w-4" />
          </button>
        </header>

        <div className="relative min-h-0 flex-1">
          <ChatMessages
            messages={conversation.messages}
            isLoading={conversation.isLoading}
            isSending={isSending}
            error={conversation.error}
            onApproveDrafts={conversation.approveDrafts}
            onDiscardDrafts={conversation.discardDrafts}
            onDraftsEmptied={conversation.settleDrafts}
            onSend={sendFromPage}
          />
          {historyOpen && (
            <ConversationHistory
              conversations={conversation.conversations}
              activeId={conversation.activeId}
              hasMore={conversation.hasMoreConversations}
              isLoadingMore={conversation.isLoadingMore}
              onOpen={(id) => {
                setHistoryOpen(false);
                void conversation.loadConversation(id);
              }}
              onDelete={(id) => void conversation.deleteConversation(id)}
              onLoadMore={() => void conversation.loadMoreConversations()}
              onClose={closeHistory}
            />
          )}
        </div>

        <div className="shrink-0 border-t border-[#1b2130] px-4 pb-4 pt-3">
          <RecorderFrame
            recorder={recorder}
            className="rounded-2xl border border-[#232b3d] bg-[#141a28]"
            innerClassName="px-2 py-1.5"
          >
            <div className="flex items-end gap-1.5">
              <textarea
                ref={box}
                rows={1}
                value={input}
                disabled={isSending}
                placeholder="Responder pra Mavi…"
                onChange={(event) => setInput(event.target.value)}
                onKeyDown={(event) => handleComposerKey(event, submit, setInput)}
                className="min-w-0 flex-1 resize-none bg-transparent px-2 py-[14px] text-sm leading-6 text-gray-100 placeholder:text-gray-500 focus:outline-none disabled:opacity-60"
              />
              <button
                type="button"
                title="Gravar áudio"
                aria-label="Gravar áudio"
                disabled={isSending || noting}
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => void recorder.start()}
                className={`${roundButton} mb-2.5 shrink-0 disabled:opacity-40`}
              >
                <MicIcon className="h-4 w-4" />
              </button>
              <button
                type="button"
                title="Enviar (Enter)"
                disabled={!input.trim() || isSending}
                onMouseDown={(event) => event.preventDefault()}
                onClick={submit}
                className="mb-2.5 flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-[#c9a8f5] text-[#1a1420] transition-opacity disabled:bg-[#262e42] disabled:text-gray-500"
              >
                <ArrowUpIcon className="h-4 w-4" />
              </button>
            </div>
          </RecorderFrame>
        </div>
      </section>
    </>,
    document.body,
  );
}

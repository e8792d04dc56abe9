// The brain dump: the user tells Mavi, typed or spoken, what there is to do today or tomorrow;
// Mavi answers in a small chat and proposes tasks with times, which one approval turns into the
// first planned day.
import { useEffect, useRef, useState } from 'react';
import { MessageBubble } from '../../assistant/MessageBubble';
import type { TaskDraft } from '../../assistant/conversationRecords';
import { handleComposerKey, keepInBox, useGrowingBox } from '../../assistant/composerInput';
import { RecorderFrame } from '../../assistant/RecorderFrame';
import { SuggestedReplies } from '../../assistant/SuggestedReplies';
import { useConversations } from '../../assistant/useConversations';
import { useVoiceRecorder } from '../../assistant/useVoiceRecorder';
import { MicIcon } from '../../shell/kit';
import { useToast } from '../../shell/toast';

const DISC_GRADIENT = 'linear-gradient(135deg,#f6b98c,#e0709b 48%,#8f7bd8)';
const FIRST_PLACEHOLDER =
  'ex: amanhã tenho consulta às 10h, preciso terminar a proposta do Morvela, comprar presente da minha mãe e responder o Zanel…';

interface BrainDumpStepProps {
  onApproved: () => void;
  onSkip: () => void;
}

function MicButton({ onPress, disabled }: { onPress: () => void; disabled: boolean }) {
  return (
    <button
      type="button"
      title="Gravar áudio"
      aria-label="Gravar áudio"
      disabled={disabled}
      // The text field keeps the focus.
      onMouseDown={(event) => event.preventDefault()}
      onClick={onPress}
      className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full text-gray-400 transition-colors hover:bg-[#1b2130] hover:text-white disabled:opacity-40"
    >
      <MicIcon className="h-[18px] w-[18px]" />
    </button>
  );
}

export const SEND_FAILED_TEXT = 'Não foi possível enviar sua mensagem. Ela continua aqui: tente de novo.';

export function BrainDumpStep({ onApproved, onSkip }: BrainDumpStepProps) {
  const { showError } = useToast();
  const { messages, isSending, sendMessage, approveDrafts, discardDrafts, settleDrafts } = useConversations();
  // One text for the field shown: the first text area, then the reply field. Text kept back from
  // a failed send or a note that came during one is never left in a field that is not shown.
  const [text, setText] = useState('');
  const [sendFailed, setSendFailed] = useState(false);
  const approving = useRef(false);
  const listEnd = useRef<HTMLDivElement>(null);
  const replyBox = useGrowingBox(text, 36, 120);

  /** Sends; what could not be sent goes back into the field, after what is there now. */
  const deliver = async (message: string, putBack: (current: string) => string = (current) => current) => {
    setSendFailed(false);
    if (await sendMessage(message)) return;
    setText((current) => keepInBox(putBack(current), message));
    setSendFailed(true);
  };

  const recorder = useVoiceRecorder({
    onTranscript: (transcript) => {
      // A send is under way: the note waits in the field, on a line of its own.
      if (isSending) {
        setText((current) => keepInBox(current, transcript));
        return;
      }
      const typed = text;
      setText('');
      void deliver(transcript, (current) => keepInBox(typed, current));
    },
    onError: showError,
  });

  const sendTyped = () => {
    const trimmed = text.trim();
    if (trimmed === '' || isSending) return;
    setText('');
    void deliver(trimmed);
  };

  const approve = (messageId: string, drafts: TaskDraft[]) => {
    if (approving.current) return;
    approving.current = true;
    // The flow moves on while the tasks are being created; a failure is handled by the
    // conversation state (toast and refetch).
    void approveDrafts(messageId, drafts);
    onApproved();
  };

  useEffect(() => {
    listEnd.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' });
  }, [messages, isSending]);

  const hasMessages = messages.length > 0;
  const last = messages[messages.length - 1];
  const suggestions = last?.role === 'assistant' && !isSending ? (last.metadata?.suggestedReplies ?? []) : [];
  const startRecording = () => void recorder.start();

  return (
    <div className="flex flex-col items-center">
      <h1 className="text-center font-display text-[26px] leading-tight text-white">
        Me fala: o que você tem pra fazer hoje ou amanhã?
      </h1>
      <p className="mt-2 text-center text-sm text-gray-400">
        Do jeito que for mais fácil pra você. Eu organizo depois.
      </p>
      <div
        className="mt-6 flex flex-col items-center"
        style={{ animation: 'onb-mode-in .32s ease-out both' }}
      >
        <div
          data-testid="brain-dump-card"
          className="flex flex-col overflow-hidden border border-[#1b2130] bg-[#0f1420]"
          style={{
            width: 'min(560px, 90vw)',
            borderRadius: 20,
            boxShadow: '0 30px 80px rgba(0,0,0,.55)',
            animation: hasMessages ? 'onb-mode-in .4s ease-out both' : undefined,
          }}
        >
          <div className="flex items-center gap-2.5 border-b border-[#1b2130] px-4 py-3">
            <span className="rounded-full" style={{ width: 26, height: 26, background: DISC_GRADIENT }} />
            <span className="text-sm font-bold text-gray-100">Mavi</span>
            {hasMessages && (
              <span className="text-xs text-gray-500">{isSending ? 'organizando…' : 'pronto'}</span>
            )}
          </div>
          {hasMessages ? (
            <>
              <div className="h-[300px] overflow-y-auto px-4 py-4">
                <div className="flex flex-col gap-3">
                  {messages.map((message) => (
                    <div key={message.id} style={{ animation: 'onb-block-in .4s ease-out both' }}>
                      <MessageBubble
                        message={message}
                        onApproveDrafts={approve}
                        onDiscardDrafts={(id) => void discardDrafts(id).then((sent) => setSendFailed(!sent))}
                        onDraftsEmptied={settleDrafts}
                        disabled={isSending}
                        approveLabel="Confirmar e montar meu dia"
                        approvingLabel="Montando…"
                      />
                    </div>
                  ))}
                  {suggestions.length > 0 && (
                    <SuggestedReplies suggestions={suggestions} onSend={(reply) => void deliver(reply)} />
                  )}
                  {isSending && (
                    <div aria-label="Mavi está escrevendo" className="flex items-center gap-1.5 py-1">
                      {[0, 0.2, 0.4].map((delay) => (
                        <span
                          key={delay}
                          className="h-[0.375rem] w-[0.375rem] rounded-full bg-[#7d8496]"
                          style={{ animation: `onb-blink 1.2s ${delay}s infinite` }}
                        />
                      ))}
                    </div>
                  )}
                  <div ref={listEnd} />
                </div>
              </div>
              <RecorderFrame
                recorder={recorder}
                className="border-t border-[#1b2130] px-3 py-3"
                innerClassName="flex items-center gap-2"
              >
                <textarea
                  ref={replyBox}
                  rows={1}
                  value={text}
                  placeholder="Responder pra Mavi…"
                  onChange={(event) => setText(event.target.value)}
                  onKeyDown={(event) => handleComposerKey(event, sendTyped, setText)}
                  className="min-w-0 flex-1 resize-none rounded-[18px] border border-[#232a3a] bg-[#0b0f19] px-4 py-2 text-sm leading-5 text-gray-100 outline-none placeholder:text-gray-500 focus:border-[#8f7bd8]"
                />
                <MicButton onPress={startRecording} disabled={isSending} />
                <button
                  type="button"
                  aria-label="Enviar"
                  onClick={sendTyped}
                  disabled={text.trim() === '' || isSending}
                  className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-[#c9a8f5] text-base font-bold text-[#1a1420] disabled:opacity-40"
                >
                  ↑
                </button>
              </RecorderFrame>
            </>
          ) : (
            <div className="px-4 py-4">
              <textarea
                autoFocus
                value={text}
                placeholder={FIRST_PLACEHOLDER}
                onChange={(event) => setText(event.target.value)}
                className="min-h-[150px] w-full resize-none bg-transparent text-sm leading-relaxed text-gray-100 outline-none placeholder:text-gray-500"
              />
              <RecorderFrame
                recorder={recorder}
                className="mt-2"
                innerClassName="flex items-center justify-end gap-2"
              >
                <MicButton onPress={startRecording} disabled={isSending} />
                <button
                  type="button"
                  onClick={sendTyped}
                  disabled={text.trim() === '' || isSending}
                  className="rounded-full bg-white px-5 py-2 text-sm font-semibold text-gray-900 hover:bg-gray-100 disabled:opacity-40"
                >
                  Enviar
                </button>
              </RecorderFrame>
            </div>
          )}
        </div>
        {sendFailed && (
          <p role="status" className="mt-3 w-full text-center text-sm text-red-300">
            {SEND_FAILED_TEXT}
          </p>
        )}
        <div className="mt-3 flex w-full justify-end">
          <button type="button" onClick={onSkip} className="text-sm text-gray-500 hover:text-gray-200">
            Pular por enquanto
          </button>
        </div>
      </div>
    </div>
  );
}

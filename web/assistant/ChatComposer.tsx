// The floating box through which the main screen reaches Mavi: typing, dictating or expanding
// slides up the chat sheet, which it always keeps rendered (so the conversation list loads as
// soon as the box is shown). Any part of the window opens the sheet with "mavi:chat".
import { useCallback, useEffect, useRef, useState, type FocusEvent, type MouseEvent } from 'react';
import { ArrowUpIcon, ExpandIcon, MicIcon } from '../shell/kit';
import { useToast } from '../shell/toast';
import { ChatSheet } from './ChatSheet';
import { handleComposerKey, useGrowingBox } from './composerInput';
import { listenAssistantChat } from '../shell/openAssistantChat';
import { RecorderBar } from './RecorderBar';
import { recorderLayerStyle } from './RecorderFrame';
import { useVoiceRecorder } from './useVoiceRecorder';

export interface ChatComposerProps {
  compact?: boolean;
  onChange?: () => void;
}

const EASE = 'cubic-bezier(.2,.8,.2,1)';
const TRANSITION = [
  `right .45s ${EASE}`,
  `width .45s ${EASE}`,
  `bottom .45s ${EASE}`,
  `min-height .4s ${EASE}`,
  `padding .4s ${EASE}`,
  `border-radius .4s ${EASE}`,
  `opacity .3s ${EASE}`,
  `transform .3s ${EASE}`,
].join(', ');

function placement(compact: boolean) {
  return compact
    ? { right: '24px', bottom: '20px', width: 'min(320px, calc((100% - 112px) / 2))' }
    : {
        right: 'calc(50% - min(620px, calc(100% - 112px)) / 2)',
        bottom: '40px',
        width: 'min(620px, calc(100% - 112px))',
      };
}

const keepFocus = (event: MouseEvent) => event.preventDefault();
const iconButton =
  'flex h-9 w-9 shrink-0 items-center justify-center rounded-full text-gray-400 transition-colors hover:bg-[#1b2130] hover:text-gray-100';

export function ChatComposer({ compact = false, onChange }: ChatComposerProps) {
  const { showError } = useToast();
  const [text, setText] = useState('');
  const [expanded, setExpanded] = useState(false);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [seed, setSeed] = useState<string | null>(null);
  const [initial, setInitial] = useState<string | null>(null);
  const root = useRef<HTMLDivElement>(null);
  const box = useGrowingBox(text, 24, expanded ? 132 : 88);

  const handOver = useCallback((into: 'seed' | 'initial', handed: string) => {
    setText('');
    setExpanded(false);
    if (into === 'seed') setSeed(handed);
    else setInitial(handed);
    setSheetOpen(true);
  }, []);

  const recorder = useVoiceRecorder({
    onTranscript: (transcript) => handOver('seed', transcript),
    onError: showError,
  });
  const noting = recorder.state !== 'idle';

  useEffect(
    () =>
      listenAssistantChat((chatText) => {
        if (chatText) setSeed(chatText);
        setSheetOpen(true);
      }),
    [],
  );

  const send = () => {
    const trimmed = text.trim();
    if (trimmed) handOver('seed', trimmed);
  };
  const expand = () => {
    box.current?.blur();
    handOver('initial', text);
  };

  const onFocus = () => {
    if (compact) expand();
    else setExpanded(true);
  };
  const onBlur = (event: FocusEvent) => {
    if (!root.current?.contains(event.relatedTarget as Node | null)) setExpanded(false);
  };

  const hasText = text.trim() !== '';
  const oneLine = compact && !expanded;
  const sendButton = (
    <button
      type="button"
      title="Enviar"
      aria-label="Enviar"
      onMouseDown={keepFocus}
      onClick={send}
      className={`flex h-9 w-9 shrink-0 items-center justify-center rounded-full transition-colors ${
        hasText ? 'bg-[#c9a8f5] text-[#1a1420]' : 'bg-[#1b2130] text-gray-500'
      }`}
    >
      <ArrowUpIcon className="h-4 w-4" />
    </button>
  );
  const micButton = (
    <button
      type="button"
      title="Gravar áudio"
      aria-label="Gravar áudio"
      onMouseDown={keepFocus}
      onClick={() => void recorder.start()}
      className={iconButton}
    >
      <MicIcon className="h-4 w-4" />
    </button>
  );

  return (
    <>
      <div
        ref={root}
        className="absolute z-30 border border-[#232b3d] bg-[#0f1420]/95 shadow-[0_18px_50px_-18px_rgba(0,0,0,0.8)] backdrop-blur"
        style={{
          ...placement(compact),
          minHeight: expanded ? 108 : 56,
          borderRadius: expanded ? 22 : 28,
          padding: expanded ? '12px 12px 10px 16px' : '10px 10px 10px 18px',
          opacity: sheetOpen ? 0 : 1,
          pointerEvents: sheetOpen ? 'none' : 'auto',
          transform: sheetOpen ? 'translateY(16px)' : 'translateY(0)',
          transition: TRANSITION,
        }}
      >
        <div style={recorderLayerStyle(!noting)}>
          <div className={expanded ? 'relative' : 'flex items-center gap-1'}>
            <textarea
              ref={box}
              rows={1}
              value={text}
              aria-label="Mensagem para a Mavi"
              placeholder={oneLine ? 'Descarregue aqui…' : 'Descarregue suas obrigações aqui…'}
              onChange={(event) => setText(event.target.value)}
              onKeyDown={(event) => handleComposerKey(event, send, setText)}
              onFocus={onFocus}
              onBlur={onBlur}
              className={`min-w-0 flex-1 resize-none bg-transparent py-1.5 text-sm leading-6 text-gray-100 placeholder:text-gray-500 focus:outline-none ${
                oneLine ? 'truncate whitespace-nowrap' : ''
              } ${expanded ? 'w-full pr-10' : ''}`}
            />
            {expanded ? (
              <button
                type="button"
                title="Expandir conversa"
                aria-label="Expandir"
                onMouseDown={keepFocus}
                onClick={expand}
                className={`${iconButton} absolute right-0 top-0 h-8 w-8`}
              >
                <ExpandIcon className="h-3.5 w-3.5" />
              </button>
            ) : (
              <>
                {micButton}
                {sendButton}
              </>
            )}
          </div>
          {expanded && (
            <div className="mt-1 flex items-center justify-end gap-1">
              {micButton}
              {sendButton}
            </div>
          )}
        </div>
        <div
          className="absolute inset-0 flex items-center px-3"
          style={recorderLayerStyle(noting)}
          inert={!noting}
        >
          <RecorderBar recorder={recorder} />
        </div>
      </div>
      <ChatSheet
        isOpen={sheetOpen}
        onClose={() => setSheetOpen(false)}
        compact={compact}
        onChange={onChange}
        seedText={seed}
        onSeedConsumed={() => setSeed(null)}
        initialText={initial}
        onInitialConsumed={() => setInitial(null)}
      />
    </>
  );
}

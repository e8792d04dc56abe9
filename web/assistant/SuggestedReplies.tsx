// One-click answers the assistant offers, and a free answer typed in place.
import { useState, type KeyboardEvent } from 'react';

export interface SuggestedRepliesProps {
  suggestions: readonly string[];
  onSend: (text: string) => void;
}

const chip =
  'rounded-full border border-[#2a3245] bg-[#151b29] px-3 py-1 text-xs text-gray-200 transition-colors hover:border-[#c9a8f5]/60 hover:text-white';

export function SuggestedReplies({ suggestions, onSend }: SuggestedRepliesProps) {
  const [typing, setTyping] = useState(false);
  const [text, setText] = useState('');

  const close = () => {
    setText('');
    setTyping(false);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      const reply = text.trim();
      if (!reply) return;
      close();
      onSend(reply);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      close();
    }
  };

  return (
    <div className="flex flex-wrap gap-1.5">
      {suggestions.map((suggestion) => (
        <button
          key={suggestion}
          type="button"
          title={`Responder: ${suggestion}`}
          onClick={() => onSend(suggestion)}
          className={chip}
        >
          {suggestion}
        </button>
      ))}
      {typing ? (
        <input
          autoFocus
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onKeyDown}
          onBlur={() => {
            if (!text) setTyping(false);
          }}
          placeholder="Digite sua resposta…"
          className="min-w-[12rem] flex-1 rounded-full border border-[#c9a8f5]/50 bg-[#151b29] px-3 py-1 text-xs text-gray-100 placeholder:text-gray-500 focus:outline-none"
        />
      ) : (
        <button type="button" title="Digitar outra resposta" onClick={() => setTyping(true)} className={chip}>
          Outro
        </button>
      )}
    </div>
  );
}

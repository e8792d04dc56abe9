// The assistant's text with its marks applied. Runs are React text nodes, so markup in a message
// stays visible text and never becomes an element.
import { Fragment } from 'react';
import { messageTextRuns } from './messageText';

export function MessageText({ text }: { text: string }) {
  return (
    <>
      {messageTextRuns(text).map((run, index) => {
        if (run.kind === 'bold') {
          return (
            <strong key={index} className="font-semibold text-[#c9a8f5]">
              {run.text}
            </strong>
          );
        }
        if (run.kind === 'italic') return <em key={index}>{run.text}</em>;
        return <Fragment key={index}>{run.text}</Fragment>;
      })}
    </>
  );
}

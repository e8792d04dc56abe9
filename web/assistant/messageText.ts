// The assistant's light text marks: **bold** and *italic*. Everything else stays as typed, and the
// runs are shown as text, never as markup.
export type TextRunKind = 'plain' | 'bold' | 'italic';

export interface TextRun {
  kind: TextRunKind;
  text: string;
}

// The double form is tried first, so it wins where both could start.
const MARK = /\*\*([^*]+)\*\*|\*([^*]+)\*/g;

export function messageTextRuns(text: string): TextRun[] {
  const runs: TextRun[] = [];
  let plainFrom = 0;
  for (const match of text.matchAll(MARK)) {
    if (match.index > plainFrom) runs.push({ kind: 'plain', text: text.slice(plainFrom, match.index) });
    const [whole, bold, italic] = match;
    runs.push(bold !== undefined ? { kind: 'bold', text: bold } : { kind: 'italic', text: italic ?? '' });
    plainFrom = match.index + whole.length;
  }
  if (plainFrom < text.length) runs.push({ kind: 'plain', text: text.slice(plainFrom) });
  return runs;
}

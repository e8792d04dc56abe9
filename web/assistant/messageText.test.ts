import { describe, expect, it } from 'vitest';
import { messageTextRuns, type TextRun } from './messageText';

const plain = (text: string): TextRun => ({ kind: 'plain', text });
const bold = (text: string): TextRun => ({ kind: 'bold', text });
const italic = (text: string): TextRun => ({ kind: 'italic', text });

describe('messageTextRuns', () => {
  it.each<[string, TextRun[]]>([
    ['sem marcas', [plain('sem marcas')]],
    ['', []],
    [
      'tenho **consulta** e *academia* amanhã',
      [plain('tenho '), bold('consulta'), plain(' e '), italic('academia'), plain(' amanhã')],
    ],
    ['**tudo**', [bold('tudo')]],
    ['a * b', [plain('a * b')]],
    ['**a*', [plain('*'), italic('a')]],
    ['***x***', [plain('*'), bold('x'), plain('*')]],
    ['**', [plain('**')]],
    ['**a** **b**', [bold('a'), plain(' '), bold('b')]],
    ['linha 1\n**linha 2**', [plain('linha 1\n'), bold('linha 2')]],
    ['**<b>x</b>**', [bold('<b>x</b>')]],
  ])('%j', (text, runs) => {
    expect(messageTextRuns(text)).toEqual(runs);
  });
});

import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { renderPlanning } from '../planning/testing/renderPlanning';
import { MessageBubble } from './MessageBubble';
import { draft, message } from './testing/conversationFixtures';

const noop = () => {};

describe('MessageBubble', { timeout: 20_000 }, () => {
  it('shows a user message as written, with no marks applied', () => {
    const { container } = render(
      <MessageBubble
        message={message('u', 'user', '**não** negrito\nsegunda linha')}
        onApproveDrafts={noop}
        onDiscardDrafts={noop}
      />,
    );
    expect(container.querySelector('strong')).toBeNull();
    expect(container.textContent).toBe('**não** negrito\nsegunda linha');
    expect(container.querySelector('.whitespace-pre-wrap')).not.toBeNull();
  });

  it('applies the assistant marks and lists its actions, with the verb of each kind', () => {
    const { container } = render(
      <MessageBubble
        message={message('a', 'assistant', 'Pronto, **3 tarefas** e *uma dica*', {
          metadata: {
            actions: [
              { kind: 'task_created', title: 'Ler' },
              { kind: 'schedule_deleted' },
              { kind: 'note_added', title: 'x' },
            ],
            drafts: [draft('Não aparece')],
          },
        })}
        onApproveDrafts={noop}
        onDiscardDrafts={noop}
      />,
    );
    expect(container.querySelector('strong')?.textContent).toBe('3 tarefas');
    expect(container.querySelector('em')?.textContent).toBe('uma dica');
    expect(screen.getAllByRole('listitem').map((item) => item.textContent)).toEqual([
      '✓Criou: Ler',
      '✓Removeu agendamento',
      '✓note_added: x',
    ]);
    expect(screen.queryByDisplayValue('Não aparece')).not.toBeInTheDocument();
  });

  it.each(['<img src=x onerror=alert(1)>', '**<b>x</b>**', '*<script>alert(1)</script>*'])(
    'keeps markup in %j as text',
    (content) => {
      const { container } = render(
        <MessageBubble
          message={message('a', 'assistant', content)}
          onApproveDrafts={noop}
          onDiscardDrafts={noop}
        />,
      );
      expect(container.querySelector('img, b, script')).toBeNull();
      expect(container.textContent).toBe(content.replace(/^\*+|\*+$/g, ''));
    },
  );

  it('hands approval and rejection over with the message id', async () => {
    const onApprove = vi.fn();
    const onDiscard = vi.fn();
    await renderPlanning(
      <MessageBubble
        message={message('m7', 'assistant', '', { metadata: { drafts: [draft('Ler')] } })}
        onApproveDrafts={onApprove}
        onDiscardDrafts={onDiscard}
      />,
    );
    screen.getByRole('button', { name: 'Aprovar' }).click();
    screen.getByRole('button', { name: 'Rejeitar' }).click();
    expect(onApprove).toHaveBeenCalledWith('m7', [draft('Ler')]);
    expect(onDiscard).toHaveBeenCalledWith('m7');
  });
});

import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { SuggestedReplies } from './SuggestedReplies';

describe('SuggestedReplies', () => {
  it('sends a suggestion with one click', async () => {
    const onSend = vi.fn();
    render(<SuggestedReplies suggestions={['Sim', 'Mais tarde']} onSend={onSend} />);
    await userEvent.setup({ delay: null }).click(screen.getByTitle('Responder: Mais tarde'));
    expect(onSend).toHaveBeenCalledWith('Mais tarde');
  });

  it('turns "Outro" into a field that sends trimmed text on Enter and turns back', async () => {
    const user = userEvent.setup({ delay: null });
    const onSend = vi.fn();
    render(<SuggestedReplies suggestions={[]} onSend={onSend} />);
    await user.click(screen.getByTitle('Digitar outra resposta'));
    const field = screen.getByPlaceholderText('Digite sua resposta…');
    expect(field).toHaveFocus();
    await user.keyboard('   {Enter}');
    expect(onSend).not.toHaveBeenCalled();
    await user.keyboard('  só amanhã {Enter}');
    expect(onSend).toHaveBeenCalledWith('só amanhã');
    expect(screen.getByRole('button', { name: 'Outro' })).toBeInTheDocument();
  });

  it('turns back on Escape (clearing the text) and on leaving it empty', async () => {
    const user = userEvent.setup({ delay: null });
    render(<SuggestedReplies suggestions={['Sim']} onSend={vi.fn()} />);
    await user.click(screen.getByRole('button', { name: 'Outro' }));
    await user.keyboard('rascunho{Escape}');
    await user.click(screen.getByRole('button', { name: 'Outro' }));
    expect(screen.getByPlaceholderText('Digite sua resposta…')).toHaveValue('');
    await user.click(screen.getByTitle('Responder: Sim'));
    expect(screen.queryByPlaceholderText('Digite sua resposta…')).not.toBeInTheDocument();
  });
});

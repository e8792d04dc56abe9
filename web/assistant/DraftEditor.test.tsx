import { act, fireEvent, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeCategory, testUuid } from '../planning/testing/records';
import { renderPlanning } from '../planning/testing/renderPlanning';
import type { TaskDraft } from './conversationRecords';
import { DraftEditor } from './DraftEditor';
import { draft } from './testing/conversationFixtures';

const today = (hours: number, minutes = 0) => {
  const at = new Date();
  at.setHours(hours, minutes, 0, 0);
  return at.toISOString();
};
const work = makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'teal' });

afterEach(() => vi.useRealTimers());

async function showEditor(drafts: TaskDraft[], props: Partial<Parameters<typeof DraftEditor>[0]> = {}) {
  const onApprove = vi.fn<(drafts: TaskDraft[]) => Promise<void>>(async () => {});
  const onDiscard = vi.fn();
  const view = await renderPlanning(
    <DraftEditor initialDrafts={drafts} onApprove={onApprove} onDiscard={onDiscard} {...props} />,
    { categories: [work] },
  );
  return { ...view, onApprove, onDiscard };
}

const titles = () =>
  screen.getAllByLabelText('Título da tarefa').map((input) => (input as HTMLInputElement).value);
const rowOf = (title: string) => screen.getByDisplayValue(title).closest('li') as HTMLElement;
const approvedDrafts = (onApprove: { mock: { calls: TaskDraft[][][] } }) =>
  onApprove.mock.calls[0]?.[0] ?? [];

describe('DraftEditor', { timeout: 20_000 }, () => {
  it('shows dated drafts first by start, then the undated one, under its heading', async () => {
    await showEditor([
      draft('Às 15h', { startDate: today(15), endDate: today(15, 30) }),
      draft('Sem hora'),
      draft('Às 9h', { startDate: today(9), endDate: today(9, 30) }),
    ]);
    expect(titles()).toEqual(['Às 9h', 'Às 15h', 'Sem hora']);
    expect(screen.getByText('Encaixado no seu dia ·')).toHaveClass('uppercase');
    expect(screen.getByText('precisa da sua confirmação')).toBeInTheDocument();
    const first = within(rowOf('Às 9h'));
    expect(first.getByText('hoje')).toBeInTheDocument();
    expect(first.getByLabelText('Início')).toHaveValue('09:00');
    expect(first.getByLabelText('Fim')).toHaveValue('09:30');
    expect(within(rowOf('Sem hora')).getByTitle('Adicionar horário')).toBeInTheDocument();
  });

  it('applies the length, start and end rules and approves the edited list', async () => {
    const user = userEvent.setup({ delay: null });
    const { onApprove } = await showEditor([
      draft('Marcada', { startDate: today(9), endDate: today(10), estimate: 60 }),
      draft('Solta'),
    ]);
    const dated = within(rowOf('Marcada'));
    await user.click(dated.getByRole('button', { name: '1h' }));
    await user.click(screen.getByRole('menuitemradio', { name: '45min' }));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(dated.getByLabelText('Fim')).toHaveValue('09:45');

    fireEvent.change(dated.getByLabelText('Início'), { target: { value: '14:00' } });
    expect(dated.getByLabelText('Fim')).toHaveValue('14:45');
    fireEvent.change(dated.getByLabelText('Fim'), { target: { value: '13:00' } });
    fireEvent.blur(dated.getByLabelText('Fim'));
    expect(dated.getByLabelText('Fim')).toHaveValue('14:45');
    fireEvent.change(dated.getByLabelText('Fim'), { target: { value: '16:00' } });
    expect(dated.getByRole('button', { name: '2h' })).toBeInTheDocument();
    fireEvent.change(dated.getByLabelText('Fim'), { target: { value: '' } });
    fireEvent.blur(dated.getByLabelText('Fim'));
    expect(dated.getByLabelText('Fim')).toHaveValue('16:00');
    fireEvent.keyDown(dated.getByLabelText('Início'), { key: 'ArrowDown' });
    expect(dated.getByLabelText('Início')).toHaveValue('13:30');
    expect(dated.getByLabelText('Fim')).toHaveValue('15:30');
    fireEvent.change(dated.getByLabelText('Início'), { target: { value: '14' } });
    fireEvent.keyDown(dated.getByLabelText('Início'), { key: 'Enter' });
    expect(dated.getByLabelText('Fim')).toHaveValue('16:00');

    const undated = within(rowOf('Solta'));
    await user.click(undated.getByRole('button', { name: '30min' }));
    await user.click(screen.getByRole('menuitemradio', { name: '15min' }));
    expect(undated.getByTitle('Adicionar horário')).toBeInTheDocument();
    await user.click(undated.getByTitle('Adicionar horário'));
    expect(undated.getByLabelText('Início')).toHaveValue('09:00');
    expect(undated.getByLabelText('Fim')).toHaveValue('09:15');

    fireEvent.change(dated.getByLabelText('Título da tarefa'), { target: { value: 'Editada' } });
    await user.click(screen.getByRole('button', { name: 'Aprovar' }));
    expect(approvedDrafts(onApprove)).toEqual([
      draft('Editada', { startDate: today(14), endDate: today(16), estimate: 120 }),
      draft('Solta', { estimate: 15, startDate: today(9), endDate: today(9, 15) }),
    ]);
  });

  it('chooses a category in its popover, offering the pending groups, and closes it on an outside press', async () => {
    const user = userEvent.setup({ delay: null });
    const { onApprove } = await showEditor([
      draft('Ler', { group: 'Leitura' }),
      draft('Mãe', { group: 'Família' }),
    ]);
    await user.click(within(rowOf('Ler')).getByRole('button', { name: 'Leitura' }));
    expect(screen.getAllByText('nova')).toHaveLength(2);
    await user.click(screen.getByRole('button', { name: /Família\s*nova/ }));
    expect(within(rowOf('Ler')).getByRole('button', { name: 'Família' })).toBeInTheDocument();

    await user.click(within(rowOf('Ler')).getByRole('button', { name: 'Família' }));
    expect(screen.getByRole('button', { name: /Trabalho/ })).toBeInTheDocument();
    await user.click(within(rowOf('Mãe')).getByRole('button', { name: '30min' }));
    expect(screen.queryByRole('button', { name: /Trabalho/ })).not.toBeInTheDocument();
    expect(screen.getByRole('menu')).toBeInTheDocument();
    await user.click(screen.getByText('precisa da sua confirmação'));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Aprovar' }));
    expect(approvedDrafts(onApprove).map((d) => d.group)).toEqual(['Família', 'Família']);
  });

  it('shows the busy label while approving, approves once, and is usable again after a failure', async () => {
    const user = userEvent.setup({ delay: null });
    let finish!: () => void;
    const { onApprove } = await showEditor([draft('Ler')], {
      approveLabel: 'Confirmar e montar meu dia',
      approvingLabel: 'Montando…',
    });
    onApprove.mockImplementation(
      () => new Promise<void>((_resolve, reject) => (finish = () => reject(new Error('x')))),
    );
    await user.click(screen.getByRole('button', { name: 'Confirmar e montar meu dia' }));
    const busy = screen.getByRole('button', { name: 'Montando…' });
    expect(busy).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Rejeitar' })).toBeDisabled();
    expect(screen.getByLabelText('Título da tarefa')).toBeDisabled();
    fireEvent.click(busy);
    expect(onApprove).toHaveBeenCalledTimes(1);
    await act(async () => finish());
    expect(screen.getByRole('button', { name: 'Confirmar e montar meu dia' })).toBeEnabled();
  });

  it('does nothing while disabled, and rejects through onDiscard', async () => {
    const user = userEvent.setup({ delay: null });
    const { onApprove, onDiscard, unmount } = await showEditor([draft('Ler')], { disabled: true });
    await user.click(screen.getByRole('button', { name: 'Aprovar' }));
    expect(onApprove).not.toHaveBeenCalled();
    expect(screen.getByTitle('Remover')).toBeDisabled();
    unmount();
    const second = await showEditor([draft('Ler')]);
    await user.click(screen.getByRole('button', { name: 'Rejeitar' }));
    expect(second.onDiscard).toHaveBeenCalledTimes(1);
    expect(onDiscard).not.toHaveBeenCalled();
  });

  it('says so when every row was removed, and offers no buttons', async () => {
    const user = userEvent.setup({ delay: null });
    await showEditor([draft('Um'), draft('Dois')]);
    await user.click(within(rowOf('Um')).getByTitle('Remover'));
    expect(titles()).toEqual(['Dois']);
    await user.click(within(rowOf('Dois')).getByTitle('Remover'));
    expect(screen.getByText('Todas as tarefas foram removidas.')).toBeInTheDocument();
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
  });

  it('colours a row from its category, or from the name of a group not created yet', async () => {
    await showEditor([draft('Relatório', { group: 'Trabalho' }), draft('Ler', { group: 'abc' })]);
    expect(rowOf('Relatório').querySelector('.bg-teal-500')).not.toBeNull();
    expect(rowOf('Ler').querySelector('.bg-pink-500')).not.toBeNull();
  });
});

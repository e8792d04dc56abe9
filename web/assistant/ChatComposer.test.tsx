import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderPlanning } from '../planning/testing/renderPlanning';
import { ChatComposer } from './ChatComposer';
import { conversationService } from './conversationService';
import { openAssistantChat } from '../shell/openAssistantChat';
import { spyOnConversations } from './testing/conversationSpies';
import { installFakeMedia } from './testing/fakeMedia';

beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));
afterEach(() => {
  vi.restoreAllMocks();
});

const box = () => screen.getByLabelText('Mensagem para a Mavi') as HTMLTextAreaElement;
const sheet = () => document.querySelector<HTMLElement>('[role="dialog"][aria-label="Conversa com a Mavi"]')!;
const composer = () => within(box().closest<HTMLElement>('.z-30')!);
// The box's own send button comes first; the recording bar's, laid over it, last.
const boxSend = () => composer().getAllByTitle('Enviar')[0]!;
const barSend = () => composer().getAllByTitle('Enviar').at(-1)!;
const sheetInput = () => screen.getByPlaceholderText('Responder pra Mavi…') as HTMLTextAreaElement;
const isOpen = () => sheet().style.transform === 'translateY(0)';
const wait = (ms: number) => act(() => new Promise((resolve) => setTimeout(resolve, ms)));

describe('ChatComposer', { timeout: 20_000 }, () => {
  it('renders its sheet closed, which lists the conversations at once', async () => {
    spyOnConversations();
    await renderPlanning(<ChatComposer />);
    expect(isOpen()).toBe(false);
    expect(box()).toHaveAttribute('placeholder', 'Descarregue suas obrigações aqui…');
    await waitFor(() => expect(conversationService.listConversations).toHaveBeenCalledTimes(1));
  });

  it('opens the sheet on "mavi:chat", sending its text about 220 ms later and nothing without one', async () => {
    const spies = spyOnConversations();
    await renderPlanning(<ChatComposer />);
    act(() => openAssistantChat());
    expect(isOpen()).toBe(true);
    await wait(300);
    expect(spies.sendMessage).not.toHaveBeenCalled();
    act(() => openAssistantChat('planejar a semana'));
    await waitFor(() => expect(spies.sendMessage).toHaveBeenCalledWith('c1', 'planejar a semana', true));
  });

  it('sends typed text through the sheet and collapses; blank Enter does nothing, Shift+Enter breaks the line', async () => {
    const spies = spyOnConversations();
    const user = userEvent.setup({ delay: null });
    await renderPlanning(<ChatComposer />);
    await user.click(box());
    expect(screen.getByTitle('Expandir conversa')).toBeInTheDocument();
    await user.keyboard('{Enter}');
    expect(isOpen()).toBe(false);
    await user.keyboard('ligar pro banco{Shift>}{Enter}{/Shift}amanhã cedo');
    expect(box()).toHaveValue('ligar pro banco\namanhã cedo');
    expect(boxSend()).toHaveClass('bg-[#c9a8f5]');
    await user.keyboard('{Enter}');
    expect(box()).toHaveValue('');
    expect(isOpen()).toBe(true);
    await waitFor(() =>
      expect(spies.sendMessage).toHaveBeenCalledWith('c1', 'ligar pro banco\namanhã cedo', true),
    );
    await waitFor(() => expect(document.body.textContent).toContain('ligar pro banco\namanhã cedo'));
    expect(screen.queryByTitle('Expandir conversa')).not.toBeInTheDocument();
  });

  it('expands into the sheet with the text as typed', async () => {
    spyOnConversations();
    const user = userEvent.setup({ delay: null });
    await renderPlanning(<ChatComposer />);
    await user.click(box());
    await user.keyboard('  meio escrito ');
    await user.click(screen.getByRole('button', { name: 'Expandir' }));
    expect(isOpen()).toBe(true);
    expect(box()).toHaveValue('');
    expect(sheetInput()).toHaveValue('  meio escrito ');
  });

  it('keeps the box expanded while focus moves to its own buttons, and collapses when it leaves', async () => {
    spyOnConversations();
    await renderPlanning(
      <>
        <ChatComposer />
        <button type="button">fora</button>
      </>,
    );
    fireEvent.focus(box());
    fireEvent.blur(box(), { relatedTarget: composer().getByTitle('Gravar áudio') });
    expect(screen.getByTitle('Expandir conversa')).toBeInTheDocument();
    fireEvent.blur(box(), { relatedTarget: screen.getByRole('button', { name: 'fora' }) });
    expect(screen.queryByTitle('Expandir conversa')).not.toBeInTheDocument();
  });

  it.each([
    ['what it held', 'já estava aqui'],
    ['nothing', ''],
  ])(
    'in compact mode cannot be typed in: focusing it opens the sheet with %s, its input focused at once',
    async (_, held) => {
      spyOnConversations();
      await renderPlanning(<ChatComposer compact />);
      expect(box()).toHaveAttribute('placeholder', 'Descarregue aqui…');
      fireEvent.change(box(), { target: { value: held } });
      act(() => box().focus());
      expect(box()).not.toHaveFocus();
      expect(isOpen()).toBe(true);
      expect(sheetInput()).toHaveValue(held);
      // No wait for the sheet's opening: the keys a user types right after the click land here.
      expect(sheetInput()).toHaveFocus();
    },
  );

  it('sends a dictated note through the sheet, and shows recorder errors as toasts', async () => {
    const spies = spyOnConversations();
    installFakeMedia({ supportedTypes: ['audio/mp4'] });
    vi.spyOn(conversationService, 'transcribe').mockResolvedValue('pagar a conta de luz');
    const user = userEvent.setup({ delay: null });
    const view = await renderPlanning(<ChatComposer />);
    await user.click(composer().getByTitle('Gravar áudio'));
    expect(await composer().findByText('Ouvindo')).toBeInTheDocument();
    await user.click(barSend());
    await waitFor(() => expect(spies.sendMessage).toHaveBeenCalledWith('c1', 'pagar a conta de luz', true));
    expect(isOpen()).toBe(true);

    vi.mocked(conversationService.transcribe).mockRejectedValue(new Error('Falha ao transcrever o áudio'));
    act(() => screen.getByTitle('Fechar').click());
    await waitFor(() => expect(composer().getByTitle('Gravar áudio')).toBeVisible());
    await user.click(composer().getByTitle('Gravar áudio'));
    await composer().findByText('Ouvindo');
    await user.click(barSend());
    await waitFor(() => expect(view.toasts()).toContain('Falha ao transcrever o áudio'));
  });
});

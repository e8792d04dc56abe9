import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderPlanning } from '../planning/testing/renderPlanning';
import { ChatSheet, type ChatSheetProps } from './ChatSheet';
import { conversationService } from './conversationService';
import type { ConversationMessage } from './conversationRecords';
import { conversation, draft, message } from './testing/conversationFixtures';
import { spyOnConversations } from './testing/conversationSpies';
import { installFakeMedia } from './testing/fakeMedia';
import { deferred } from '../shell/testing/deferred';

beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));
afterEach(() => {
  vi.restoreAllMocks();
});

const propsSetter: { current: (changes: Partial<ChatSheetProps>) => void } = { current: () => {} };
const setProps = (changes: Partial<ChatSheetProps>) => act(() => propsSetter.current(changes));

function Harness(initial: ChatSheetProps) {
  const [props, setState] = useState(initial);
  useEffect(() => {
    propsSetter.current = (changes) => setState((current) => ({ ...current, ...changes }));
  }, []);
  return <ChatSheet {...props} />;
}

async function showSheet(props: Partial<ChatSheetProps> = {}) {
  const onClose = vi.fn();
  const view = await renderPlanning(<Harness isOpen onClose={onClose} {...props} />);
  return { ...view, onClose };
}

const input = () => screen.getByPlaceholderText('Responder pra Mavi…') as HTMLTextAreaElement;

describe('ChatSheet', { timeout: 20_000 }, () => {
  it('is a dialog with its header and the empty invitation', async () => {
    spyOnConversations();
    const { onClose } = await showSheet();
    const dialog = screen.getByRole('dialog', { name: 'Conversa com a Mavi' });
    expect(within(dialog).getByText('Mavi')).toBeInTheDocument();
    expect(
      within(dialog).getByText('Solte o que está na sua cabeça — a Mavi encontra os horários.'),
    ).toBeInTheDocument();
    expect(dialog.parentElement).toBe(document.body);
    await userEvent.setup({ delay: null }).click(within(dialog).getByTitle('Fechar'));
    expect(onClose).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(input()).toHaveFocus());
  });

  it('sends the trimmed input on Enter, breaks the line with Shift+Enter, and ignores blank text', async () => {
    const spies = spyOnConversations();
    const user = userEvent.setup({ delay: null });
    await showSheet();
    await user.click(input());
    await user.keyboard('   {Enter}');
    expect(spies.sendMessage).not.toHaveBeenCalled();
    await user.keyboard('comprar pão{Shift>}{Enter}{/Shift}e leite  {Enter}');
    await waitFor(() => expect(spies.sendMessage).toHaveBeenCalledWith('c1', 'comprar pão\ne leite', true));
    expect(input()).toHaveValue('');
    await waitFor(() => expect(document.body.textContent).toContain('Recebi: comprar pão\ne leite'));
  });

  it('sends a seed 220 ms after opening, and only while open', async () => {
    const spies = spyOnConversations();
    const onSeedConsumed = vi.fn();
    const view = await showSheet({ isOpen: false, seedText: 'ler às 9h', onSeedConsumed });
    await act(() => new Promise((resolve) => setTimeout(resolve, 300)));
    expect(spies.sendMessage).not.toHaveBeenCalled();
    view.unmount();
    const opened = performance.now();
    await showSheet({ seedText: 'ler às 9h', onSeedConsumed });
    await waitFor(() => expect(spies.sendMessage).toHaveBeenCalledWith('c1', 'ler às 9h', true));
    expect(performance.now() - opened).toBeGreaterThanOrEqual(200);
    expect(onSeedConsumed).toHaveBeenCalledTimes(1);
    expect(await screen.findByText('ler às 9h')).toBeInTheDocument();
  });

  it('keeps a seed that arrives during a send in the input instead of dropping it', async () => {
    const spies = spyOnConversations();
    const answer = deferred<Awaited<ReturnType<typeof conversationService.sendMessage>>>();
    spies.sendMessage.mockReturnValueOnce(answer.promise);
    const user = userEvent.setup({ delay: null });
    const onSeedConsumed = vi.fn();
    await showSheet({ onSeedConsumed });
    await user.type(input(), 'primeira{Enter}');
    await waitFor(() => expect(spies.sendMessage).toHaveBeenCalledTimes(1));
    setProps({ seedText: 'segunda' });
    await waitFor(() => expect(onSeedConsumed).toHaveBeenCalledTimes(1));
    await act(async () =>
      answer.resolve({
        userMessage: message('u', 'user', 'primeira'),
        assistantMessage: message('r', 'assistant', 'ok'),
      }),
    );
    expect(input()).toHaveValue('segunda');
    expect(spies.sendMessage).toHaveBeenCalledTimes(1);
  });

  it('puts the text of a failed send back into the input, with the error in the red box', async () => {
    const spies = spyOnConversations();
    spies.sendMessage.mockRejectedValueOnce(new Error('Failed to send message'));
    const user = userEvent.setup({ delay: null });
    await showSheet();
    await user.type(input(), 'um texto longo{Enter}');
    expect(await screen.findByText('Failed to send message')).toBeInTheDocument();
    expect(input()).toHaveValue('um texto longo');
    expect(screen.queryByText('um texto longo', { selector: 'div' })).not.toBeInTheDocument();
  });

  it('puts an initial text into the input and focuses it', async () => {
    spyOnConversations();
    const onInitialConsumed = vi.fn();
    await showSheet({ initialText: 'rascunho\ncom linhas', onInitialConsumed });
    expect(input()).toHaveValue('rascunho\ncom linhas');
    expect(input()).toHaveFocus();
    expect(onInitialConsumed).toHaveBeenCalledTimes(1);
  });

  it('offers the suggested replies of the last assistant message and sends one', async () => {
    const spies = spyOnConversations();
    spies.sendMessage.mockResolvedValueOnce({
      userMessage: message('u1', 'user', 'oi'),
      assistantMessage: message('r1', 'assistant', 'Para quando?', {
        metadata: { suggestedReplies: ['Hoje', 'Amanhã'] },
      }),
    });
    const user = userEvent.setup({ delay: null });
    await showSheet();
    await user.type(input(), 'oi{Enter}');
    await user.click(await screen.findByTitle('Responder: Amanhã'));
    await waitFor(() => expect(spies.sendMessage).toHaveBeenLastCalledWith('c1', 'Amanhã', true));
    await waitFor(() => expect(screen.queryByTitle('Responder: Hoje')).not.toBeInTheDocument());
  });

  it('an answer that lands after "Nova conversa" stays in the conversation it was sent in', async () => {
    const spies = spyOnConversations();
    const answer = deferred<Awaited<ReturnType<typeof conversationService.sendMessage>>>();
    spies.sendMessage.mockReturnValueOnce(answer.promise);
    const user = userEvent.setup({ delay: null });
    await showSheet();
    await user.type(input(), 'comprar pão{Enter}');
    expect(await screen.findByText('comprar pão')).toBeInTheDocument();
    vi.mocked(conversationService.createConversation).mockResolvedValue(conversation('c2'));
    await user.click(screen.getByTitle('Nova conversa'));
    await waitFor(() => expect(screen.queryByText('comprar pão')).not.toBeInTheDocument());

    await act(async () =>
      answer.resolve({
        userMessage: message('u1', 'user', 'comprar pão'),
        assistantMessage: message('a1', 'assistant', 'Anotei o pão.'),
      }),
    );
    expect(screen.queryByText('Anotei o pão.')).not.toBeInTheDocument();
    expect(screen.queryByText('comprar pão')).not.toBeInTheDocument();
    // The next message goes to the conversation on screen, with nothing of the other one.
    await user.type(input(), 'ler às 9h{Enter}');
    await waitFor(() => expect(spies.sendMessage).toHaveBeenLastCalledWith('c2', 'ler às 9h', true));
    expect(await screen.findByText('Recebi: ler às 9h')).toBeInTheDocument();
    expect(screen.queryByText('Anotei o pão.')).not.toBeInTheDocument();
  });

  it('lists past conversations under day headings, opens one and deletes the open one', async () => {
    const today = new Date().toISOString();
    const old = new Date(2025, 4, 3, 12).toISOString();
    spyOnConversations(
      [
        conversation('a', { title: 'Planejar semana', updatedAt: today }),
        conversation('b', { updatedAt: old }),
      ],
      [message('m1', 'user', 'mensagem antiga')],
    );
    const user = userEvent.setup({ delay: null });
    await showSheet();
    await user.click(screen.getByTitle('Histórico de conversas'));
    const panel = await screen.findByRole('region', { name: 'Histórico de conversas' });
    expect(within(panel).getByText('HOJE')).toBeInTheDocument();
    expect(within(panel).getByText('03 DE MAI')).toBeInTheDocument();
    expect(within(panel).getByText('Sem título')).toBeInTheDocument();
    await user.click(within(panel).getByText('Planejar semana'));
    expect(await screen.findByText('mensagem antiga')).toBeInTheDocument();
    expect(screen.queryByRole('region', { name: 'Histórico de conversas' })).not.toBeInTheDocument();

    await user.click(screen.getByTitle('Histórico de conversas'));
    const [deleteOpen] = within(screen.getByRole('region', { name: 'Histórico de conversas' })).getAllByTitle(
      'Apagar',
    );
    await user.click(deleteOpen!);
    await waitFor(() => expect(screen.queryByText('mensagem antiga')).not.toBeInTheDocument());
    expect(conversationService.deleteConversation).toHaveBeenCalledWith('a');
    expect(conversationService.getConversation).toHaveBeenCalledTimes(1);
  });

  it('says when there are no conversations, and loads more pages on demand', async () => {
    spyOnConversations();
    vi.mocked(conversationService.listConversations).mockResolvedValueOnce({
      items: [conversation('a')],
      page: 1,
      limit: 20,
      hasMore: true,
    });
    const user = userEvent.setup({ delay: null });
    await showSheet();
    await user.click(screen.getByTitle('Histórico de conversas'));
    const panel = screen.getByRole('region', { name: 'Histórico de conversas' });
    await user.click(await within(panel).findByRole('button', { name: 'Carregar mais' }));
    await waitFor(() => expect(conversationService.listConversations).toHaveBeenLastCalledWith(2, 20));
    await waitFor(() =>
      expect(within(panel).queryByRole('button', { name: 'Carregar mais' })).not.toBeInTheDocument(),
    );

    vi.mocked(conversationService.deleteConversation).mockResolvedValue();
    await user.click(within(panel).getByTitle('Apagar'));
    expect(await within(panel).findByText('Nenhuma conversa ainda.')).toBeInTheDocument();
  });

  it('sends a transcript at once', async () => {
    const spies = spyOnConversations();
    installFakeMedia({ supportedTypes: ['audio/mp4'] });
    vi.spyOn(conversationService, 'transcribe').mockResolvedValue(' comprar leite ');
    const user = userEvent.setup({ delay: null });
    await showSheet();
    await user.click(screen.getByTitle('Gravar áudio'));
    expect(await screen.findByText('Ouvindo')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Enviar' }));
    await waitFor(() => expect(spies.sendMessage).toHaveBeenCalledWith('c1', 'comprar leite', true));
  });

  it('shows a recorder error as a toast', async () => {
    spyOnConversations();
    installFakeMedia({ microphone: 'refused' });
    const view = await showSheet();
    await userEvent.setup({ delay: null }).click(screen.getByTitle('Gravar áudio'));
    await waitFor(() =>
      expect(view.toasts()).toContain('Não foi possível acessar o microfone. Verifique a permissão.'),
    );
  });
});

describe('a settled proposal', { timeout: 20_000 }, () => {
  // What the backend holds: each conversation's proposal, as it was sent, whatever the user did
  // with it on the page.
  const proposal = (id: string, conversationId: string, titles: string[]) =>
    message(id, 'assistant', 'Sugiro isto:', {
      conversationId,
      metadata: { drafts: titles.map((title) => draft(title)) },
    });
  const held: Record<string, ConversationMessage[]> = {
    rejected: [message('q1', 'user', 'planejar'), proposal('p1', 'rejected', ['Ler', 'Correr'])],
    emptied: [message('q2', 'user', 'organizar'), proposal('p2', 'emptied', ['Lavar'])],
  };

  function answerFromBackend() {
    spyOnConversations([
      conversation('rejected', { title: 'Rejeitada' }),
      conversation('emptied', { title: 'Esvaziada' }),
    ]);
    vi.mocked(conversationService.getConversation).mockImplementation(async (id) => ({
      ...conversation(id),
      messages: held[id] ?? [],
    }));
  }

  async function open(user: ReturnType<typeof userEvent.setup>, title: string) {
    await user.click(screen.getByTitle('Histórico de conversas'));
    const panel = await screen.findByRole('region', { name: 'Histórico de conversas' });
    await user.click(within(panel).getByText(title));
    await screen.findByText('Sugiro isto:');
  }

  beforeEach(() => localStorage.clear());

  it('never comes back to be approved, after a switch or a restart', async () => {
    answerFromBackend();
    const user = userEvent.setup({ delay: null });
    const first = await showSheet();
    await open(user, 'Rejeitada');
    await user.click(screen.getByRole('button', { name: 'Rejeitar' }));
    await waitFor(() =>
      expect(conversationService.sendMessage).toHaveBeenCalledWith(
        'rejected',
        'Quero ajustar essas tarefas',
        true,
      ),
    );
    await open(user, 'Esvaziada');
    await user.click(screen.getByTitle('Remover'));
    expect(screen.getByText('Todas as tarefas foram removidas.')).toBeInTheDocument();

    // Back to the rejected one in the same view, then to both after a restart.
    await open(user, 'Rejeitada');
    expect(screen.queryByRole('button', { name: 'Aprovar' })).toBeNull();
    first.unmount();
    answerFromBackend();
    await showSheet();
    for (const title of ['Rejeitada', 'Esvaziada']) {
      await open(user, title);
      expect(screen.queryByRole('button', { name: 'Aprovar' }), title).toBeNull();
      expect(screen.queryByLabelText('Título da tarefa'), title).toBeNull();
    }
  });
});

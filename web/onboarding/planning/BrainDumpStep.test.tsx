import { fireEvent, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CommitDraftsResponse } from '../../assistant/conversationRecords';
import { conversationService } from '../../assistant/conversationService';
import { draft, message } from '../../assistant/testing/conversationFixtures';
import { spyOnConversations } from '../../assistant/testing/conversationSpies';
import { renderPlanning } from '../../planning/testing/renderPlanning';
import { testUuid } from '../../planning/testing/records';
import { deferred } from '../../shell/testing/deferred';
import { installFakeMedia } from '../../assistant/testing/fakeMedia';
import { BrainDumpStep, SEND_FAILED_TEXT } from './BrainDumpStep';

beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));
afterEach(() => vi.restoreAllMocks());

/** The step while `shown`, and a button that takes it away as the flow does on moving on. */
function Harness({ onApproved }: { onApproved: () => void }) {
  const [shown, setShown] = useState(true);
  return (
    <>
      <button type="button" onClick={() => setShown(false)}>
        seguir
      </button>
      {shown && <BrainDumpStep onApproved={onApproved} onSkip={() => {}} />}
    </>
  );
}

describe('the brain dump', { timeout: 20_000 }, () => {
  it('a double approval creates the tasks once, and they take their ids after the step has gone', async () => {
    const spies = spyOnConversations();
    spies.sendMessage.mockImplementation(async (_id, content) => ({
      userMessage: message('u1', 'user', content),
      assistantMessage: message('a1', 'assistant', 'Separei assim:', {
        metadata: { drafts: [draft('Comprar pão'), draft('Ligar para o banco')] },
      }),
    }));
    const commit = deferred<CommitDraftsResponse>();
    const commitDrafts = vi.spyOn(conversationService, 'commitDrafts').mockReturnValue(commit.promise);
    const onApproved = vi.fn();
    const view = await renderPlanning(<Harness onApproved={onApproved} />);

    fireEvent.change(screen.getByRole('textbox'), { target: { value: 'comprar pão e ligar para o banco' } });
    // The recorder's own send button waits hidden beside it.
    fireEvent.click(screen.getByText('Enviar', { selector: 'button' }));
    const approve = await screen.findByRole('button', { name: 'Confirmar e montar meu dia' });
    fireEvent.click(approve);
    fireEvent.click(approve);
    expect(commitDrafts).toHaveBeenCalledTimes(1);
    expect(onApproved).toHaveBeenCalledTimes(1);
    const ids = () => Object.fromEntries(view.store().tasks.map((task) => [task.title, task.id]));
    expect(Object.keys(ids()).sort()).toEqual(['Comprar pão', 'Ligar para o banco']);
    expect(Object.values(ids()).every((id) => id.startsWith('temp-'))).toBe(true);

    fireEvent.click(screen.getByText('seguir'));
    commit.resolve({
      createdTaskIds: [testUuid(41), testUuid(42)],
      message: message('a2', 'assistant', 'Pronto!'),
    });
    await waitFor(() =>
      expect(ids()).toEqual({ 'Comprar pão': testUuid(41), 'Ligar para o banco': testUuid(42) }),
    );
    expect(view.toasts()).toEqual([]);
  });
});

describe('the brain dump keeps what could not be sent', { timeout: 20_000 }, () => {
  const firstField = () => screen.getByPlaceholderText(/^ex: amanhã/) as HTMLTextAreaElement;
  const replyField = () => screen.getByPlaceholderText('Responder pra Mavi…') as HTMLTextAreaElement;

  /** The step after a first message whose answer offers the suggested reply "Amanhã". */
  async function stepAwaitingReply() {
    const spies = spyOnConversations();
    spies.sendMessage.mockResolvedValueOnce({
      userMessage: message('u1', 'user', 'oi'),
      assistantMessage: message('a1', 'assistant', 'Para quando?', {
        metadata: { suggestedReplies: ['Amanhã'] },
      }),
    });
    await renderPlanning(<BrainDumpStep onApproved={() => {}} onSkip={() => {}} />);
    fireEvent.change(firstField(), { target: { value: 'oi' } });
    fireEvent.click(screen.getByText('Enviar', { selector: 'button' }));
    await screen.findByText('Amanhã');
    return spies;
  }

  it.each([
    [
      'a refused message',
      () =>
        vi.spyOn(conversationService, 'sendMessage').mockRejectedValue(new Error('Failed to send message')),
    ],
    [
      'a conversation that cannot be created',
      () =>
        vi
          .spyOn(conversationService, 'createConversation')
          .mockRejectedValue(new Error('Failed to create conversation')),
    ],
  ])('%s leaves the first text in place and says so', async (_, fail) => {
    spyOnConversations();
    fail();
    await renderPlanning(<BrainDumpStep onApproved={() => {}} onSkip={() => {}} />);
    fireEvent.change(firstField(), { target: { value: 'consulta às 10h e proposta' } });
    fireEvent.click(screen.getByText('Enviar', { selector: 'button' }));
    expect(await screen.findByText(SEND_FAILED_TEXT)).toBeInTheDocument();
    expect(firstField().value).toBe('consulta às 10h e proposta');
  });

  it('a suggested reply that fails goes into the reply field, after what is typed there', async () => {
    const spies = await stepAwaitingReply();
    spies.sendMessage.mockRejectedValue(new Error('Failed to send message'));
    fireEvent.change(replyField(), { target: { value: 'e o mercado' } });
    fireEvent.click(screen.getByText('Amanhã'));
    expect(await screen.findByText(SEND_FAILED_TEXT)).toBeInTheDocument();
    expect(replyField().value).toBe('e o mercado\nAmanhã');
  });

  it('a note transcribed while a message is being sent is added on a line of its own', async () => {
    installFakeMedia({ supportedTypes: ['audio/mp4'] });
    vi.spyOn(conversationService, 'transcribe').mockResolvedValue('comprar leite');
    const spies = await stepAwaitingReply();

    fireEvent.change(replyField(), { target: { value: 'e o mercado' } });
    const answer = deferred<Awaited<ReturnType<typeof conversationService.sendMessage>>>();
    spies.sendMessage.mockReturnValueOnce(answer.promise);
    fireEvent.click(screen.getByTitle('Gravar áudio'));
    expect(await screen.findByText('Ouvindo')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Amanhã'));
    // The recorder's own button; the step's is off while the reply is being sent.
    const stop = screen
      .getAllByRole('button', { name: 'Enviar' })
      .find((button) => !(button as HTMLButtonElement).disabled);
    fireEvent.click(stop as HTMLElement);
    await waitFor(() => expect(replyField().value).toBe('e o mercado\ncomprar leite'));

    answer.resolve({
      userMessage: message('u2', 'user', 'Amanhã'),
      assistantMessage: message('a2', 'assistant', 'Certo'),
    });
    await screen.findByText('Certo');
    expect(replyField().value).toBe('e o mercado\ncomprar leite');
    expect(spies.sendMessage).toHaveBeenCalledTimes(2);
  });
});

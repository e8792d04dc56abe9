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
import { BrainDumpStep } from './BrainDumpStep';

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

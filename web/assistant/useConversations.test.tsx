import { act, renderHook, screen, waitFor } from '@testing-library/react';
import { StrictMode, type ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { AuthProvider } from '../account/AuthProvider';
import { UserProvider } from '../account/UserProvider';
import {
  CalendarDataProvider,
  useCalendarDataNow,
  type CalendarDataValue,
} from '../planning/data/CalendarDataProvider';
import { TaskDragProvider } from '../planning/drag/TaskDragProvider';
import { createFakeBackend, type FakeBackend } from '../planning/testing/fakeBackend';
import { installSignedInShell } from '../planning/testing/PlanningTestProviders';
import { makeCategory, testUserId, testUuid } from '../planning/testing/records';
import { setShellForTests } from '../shell/bridge';
import { ToastProvider } from '../shell/toast';
import type { ConversationMessage, TaskDraft } from './conversationRecords';
import { conversationService } from './conversationService';
import { conversation, draft, message, USER_ID } from './testing/conversationFixtures';
import { APPROVAL_OUTCOME_UNKNOWN, useConversations } from './useConversations';
import { NoAnswerError } from '../planning/data/failure';
import { deferred } from '../shell/testing/deferred';

// The providers as the app stacks them, over the tests' fake backend.
function AppStack({ children }: { children: ReactNode }) {
  return (
    <ToastProvider>
      <AuthProvider>
        <UserProvider>
          <CalendarDataProvider>
            <TaskDragProvider>{children}</TaskDragProvider>
          </CalendarDataProvider>
        </UserProvider>
      </AuthProvider>
    </ToastProvider>
  );
}

const WORK_ID = testUuid(1);
let backend: FakeBackend;
let store: CalendarDataValue;
const toasts = () => screen.queryAllByRole('alert').map((toast) => toast.textContent ?? '');
/** The loads the store has sent since `mark` requests were sent, by path. */
const loadsSince = (mark: number) =>
  backend.requests
    .slice(mark)
    .filter((request) => request.method === 'GET' && !request.url.startsWith('/agent'))
    .map((request) => request.url);
const page = (ids: string[], hasMore: boolean, pageNumber = 1) => ({
  items: ids.map((id) => conversation(id)),
  page: pageNumber,
  limit: 20,
  hasMore,
});

beforeEach(() => {
  // The proposals an earlier test rejected stay settled in the page's storage.
  localStorage.clear();
  backend = createFakeBackend({ categories: [makeCategory({ id: WORK_ID, name: 'Trabalho' })] });
  installSignedInShell();
  vi.spyOn(conversationService, 'listConversations').mockResolvedValue(page(['a', 'b'], true));
});

afterEach(() => {
  vi.restoreAllMocks();
  backend.restore();
  setShellForTests(null);
});

type Hook = Awaited<ReturnType<typeof mountHook>>;

function renderConversations(onChange?: () => void, strict = false) {
  const hook = renderHook(
    () => {
      store = useCalendarDataNow();
      return useConversations({ onChange });
    },
    {
      wrapper: strict
        ? ({ children }) => (
            <StrictMode>
              <AppStack>{children}</AppStack>
            </StrictMode>
          )
        : AppStack,
    },
  );
  onTestFinished(hook.unmount);
  return hook;
}

async function mountHook(onChange?: () => void, strict = false) {
  const hook = renderConversations(onChange, strict);
  await waitFor(() => expect(hook.result.current.conversations).toHaveLength(2));
  // The main screen has loaded the store for the signed-in user (whose profile it asks for) by the
  // time the assistant is used.
  await waitFor(() =>
    expect(backend.requests.map((request) => request.url)).toContain(`/user/${testUserId}`),
  );
  await act(() => store.ensureLoaded());
  return hook;
}

/** A hook with conversation c1 open, holding one assistant message with the drafts. */
async function withDrafts(drafts: TaskDraft[], onChange?: () => void) {
  const hook = await mountHook(onChange);
  vi.spyOn(conversationService, 'getConversation').mockResolvedValue({
    ...conversation('c1'),
    messages: [message('m1', 'assistant', 'Veja', { metadata: { drafts, suggestedReplies: ['Ok'] } })],
  });
  await act(() => hook.result.current.loadConversation('c1'));
  return hook;
}

const metadataOf = (messages: ConversationMessage[], id: string) =>
  messages.find((m) => m.id === id)?.metadata;

describe('useConversations: the conversation list', () => {
  it('asks for the first page once under strict mode', async () => {
    const hook = await mountHook(undefined, true);
    expect(conversationService.listConversations).toHaveBeenCalledTimes(1);
    expect(conversationService.listConversations).toHaveBeenCalledWith(1, 20);
    expect(hook.result.current.hasMoreConversations).toBe(true);
  });

  it('lists a repeated conversation of a later page once, and stops when no page is left', async () => {
    const hook = await mountHook();
    vi.mocked(conversationService.listConversations).mockResolvedValue(page(['b', 'c'], false, 2));
    await act(() => hook.result.current.loadMoreConversations());
    expect(conversationService.listConversations).toHaveBeenLastCalledWith(2, 20);
    expect(hook.result.current.conversations.map((c) => c.id)).toEqual(['a', 'b', 'c']);
    expect(hook.result.current.hasMoreConversations).toBe(false);
    await act(() => hook.result.current.loadMoreConversations());
    expect(conversationService.listConversations).toHaveBeenCalledTimes(2);
  });

  it('loads one further page at a time', async () => {
    const hook = await mountHook();
    const next = deferred<ReturnType<typeof page>>();
    vi.mocked(conversationService.listConversations).mockReturnValue(next.promise);
    act(() => void hook.result.current.loadMoreConversations());
    act(() => void hook.result.current.loadMoreConversations());
    expect(hook.result.current.isLoadingMore).toBe(true);
    await act(async () => next.resolve(page(['c'], true, 2)));
    expect(conversationService.listConversations).toHaveBeenCalledTimes(2);
    expect(hook.result.current.isLoadingMore).toBe(false);
  });

  it.each([
    ['the first page', 'Failed to list conversations'],
    ['the first page without a text', ''],
  ])('shows the failure of %s', async (_name, text) => {
    vi.mocked(conversationService.listConversations).mockRejectedValue(new Error(text));
    const hook = renderConversations();
    await waitFor(() => expect(hook.result.current.error).toBe(text || 'Erro ao carregar conversas'));
  });

  it('keeps the open conversation when another fails to load', async () => {
    const hook = await withDrafts([draft('Ler')]);
    vi.mocked(conversationService.getConversation).mockRejectedValue(
      new Error('Failed to fetch conversation'),
    );
    await act(() => hook.result.current.loadConversation('b'));
    expect(hook.result.current.activeId).toBe('c1');
    expect(hook.result.current.messages).toHaveLength(1);
    expect(hook.result.current.error).toBe('Failed to fetch conversation');
  });

  it('empties the messages when the open conversation is deleted', async () => {
    const hook = await withDrafts([draft('Ler')]);
    vi.spyOn(conversationService, 'deleteConversation').mockResolvedValue();
    await act(() => hook.result.current.deleteConversation('a'));
    expect(hook.result.current.messages).toHaveLength(1);
    await act(() => hook.result.current.deleteConversation('c1'));
    expect(hook.result.current.messages).toEqual([]);
    expect(hook.result.current.activeId).toBeNull();
    expect(hook.result.current.conversations.map((c) => c.id)).toEqual(['b']);
  });
});

describe('useConversations: sending', () => {
  it('creates a conversation for the first message, then sends it, titled from its first 60 characters', async () => {
    const onChange = vi.fn();
    const hook = await mountHook(onChange);
    const text = 'a'.repeat(59) + 'é e mais';
    vi.spyOn(conversationService, 'createConversation').mockResolvedValue(conversation('new'));
    const answer = deferred<Awaited<ReturnType<typeof conversationService.sendMessage>>>();
    vi.spyOn(conversationService, 'sendMessage').mockReturnValue(answer.promise);

    let sent: Promise<boolean> = Promise.resolve(false);
    await act(async () => {
      sent = hook.result.current.sendMessage(text);
    });
    expect(hook.result.current.isSending).toBe(true);
    expect(hook.result.current.activeId).toBe('new');
    const optimistic = hook.result.current.messages[0];
    expect(optimistic).toMatchObject({ role: 'user', content: text, conversationId: 'new' });
    expect(optimistic?.id).toMatch(/^temp-\d+$/);
    expect(conversationService.sendMessage).toHaveBeenCalledWith('new', text, true);

    await act(async () => {
      answer.resolve({
        userMessage: message('u1', 'user', text),
        assistantMessage: message('r1', 'assistant', 'Ok'),
      });
      await sent;
    });
    await expect(sent).resolves.toBe(true);
    const state = hook.result.current;
    expect(state.messages.map((m) => m.id)).toEqual(['u1', 'r1']);
    expect(state.conversations.map((c) => c.id)).toEqual(['new', 'a', 'b']);
    expect(state.conversations[0]?.title).toBe(text.slice(0, 60));
    expect(state.isSending).toBe(false);
    expect(onChange).not.toHaveBeenCalled();
  });

  it('keeps a given title, moves the conversation to the front and reports actions', async () => {
    const onChange = vi.fn();
    const hook = await mountHook(onChange);
    vi.mocked(conversationService.listConversations).mockResolvedValue(page([], false));
    vi.spyOn(conversationService, 'getConversation').mockResolvedValue({
      ...conversation('b'),
      messages: [],
    });
    await act(() => hook.result.current.loadConversation('b'));
    vi.spyOn(conversationService, 'sendMessage').mockResolvedValue({
      userMessage: message('u1', 'user', 'apaga'),
      assistantMessage: message('r1', 'assistant', 'Feito', {
        metadata: { actions: [{ kind: 'task_deleted', title: 'Ler' }] },
      }),
    });
    await act(async () => void (await hook.result.current.sendMessage('apaga')));
    expect(hook.result.current.conversations.map((c) => [c.id, c.title])).toEqual([
      ['b', 'apaga'],
      ['a', null],
    ]);
    await act(async () => void (await hook.result.current.sendMessage('de novo')));
    expect(hook.result.current.conversations[0]?.title).toBe('apaga');
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it('drops a second send while one is under way, and blank text', async () => {
    const hook = await withDrafts([]);
    const answer = deferred<Awaited<ReturnType<typeof conversationService.sendMessage>>>();
    vi.spyOn(conversationService, 'sendMessage').mockReturnValue(answer.promise);
    let first: Promise<boolean> = Promise.resolve(false);
    let second: Promise<boolean> = Promise.resolve(true);
    await act(async () => {
      first = hook.result.current.sendMessage('um');
      second = hook.result.current.sendMessage('dois');
    });
    await expect(second).resolves.toBe(false);
    await expect(hook.result.current.sendMessage('  \n')).resolves.toBe(false);
    await act(async () => {
      answer.resolve({
        userMessage: message('u', 'user', 'um'),
        assistantMessage: message('r', 'assistant', ''),
      });
      await first;
    });
    expect(conversationService.sendMessage).toHaveBeenCalledTimes(1);
  });

  it('rolls a failed send back and reports it', async () => {
    const hook = await withDrafts([]);
    vi.spyOn(conversationService, 'sendMessage').mockRejectedValue(new Error('Failed to send message'));
    let sent = true;
    await act(async () => {
      sent = await hook.result.current.sendMessage('oi');
    });
    expect(sent).toBe(false);
    expect(hook.result.current.messages.map((m) => m.id)).toEqual(['m1']);
    expect(hook.result.current.error).toBe('Failed to send message');
    expect(hook.result.current.isSending).toBe(false);
  });

  it('stops when the conversation cannot be created', async () => {
    const hook = await mountHook();
    vi.spyOn(conversationService, 'createConversation').mockRejectedValue(new Error(''));
    vi.spyOn(conversationService, 'sendMessage');
    await act(async () => void (await hook.result.current.sendMessage('oi')));
    expect(hook.result.current.error).toBe('Erro ao criar conversa');
    expect(hook.result.current.messages).toEqual([]);
    expect(hook.result.current.isSending).toBe(false);
    expect(conversationService.sendMessage).not.toHaveBeenCalled();
  });

  it('gives the drafts back when the request to adjust them fails', async () => {
    const drafts = [draft('Ler')];
    const hook = await withDrafts(drafts);
    vi.spyOn(conversationService, 'sendMessage').mockRejectedValue(new Error('Failed to send message'));
    let sent = true;
    await act(async () => {
      sent = await hook.result.current.discardDrafts('m1');
    });
    expect(sent).toBe(false);
    expect(metadataOf(hook.result.current.messages, 'm1')).toEqual({ drafts, suggestedReplies: ['Ok'] });
  });

  it('discards drafts and asks for new ones', async () => {
    const hook = await withDrafts([draft('Ler')]);
    vi.spyOn(conversationService, 'sendMessage').mockResolvedValue({
      userMessage: message('u', 'user', 'Quero ajustar essas tarefas'),
      assistantMessage: message('r', 'assistant', 'Certo'),
    });
    await act(async () => void (await hook.result.current.discardDrafts('m1')));
    expect(conversationService.sendMessage).toHaveBeenCalledWith('c1', 'Quero ajustar essas tarefas', true);
    expect(metadataOf(hook.result.current.messages, 'm1')).toEqual({ drafts: [], actions: [] });
  });
});

describe('useConversations: an answer belongs to the conversation it was sent in', () => {
  const answerOf = (text: string) => ({
    userMessage: message('u-late', 'user', text),
    assistantMessage: message('a-late', 'assistant', 'Separei assim:', {
      metadata: { drafts: [draft('Ler')] },
    }),
  });

  it.each([
    ['"Nova conversa"', (hook: Hook) => hook.result.current.startNewConversation()],
    ['a history row', (hook: Hook) => hook.result.current.loadConversation('b')],
    ['"Apagar" of the open one', (hook: Hook) => hook.result.current.deleteConversation('c1')],
  ])('after %s the late answer is not added to the conversation shown', async (_, leave) => {
    const hook = await withDrafts([]);
    vi.spyOn(conversationService, 'createConversation').mockResolvedValue(conversation('novo'));
    vi.spyOn(conversationService, 'deleteConversation').mockResolvedValue();
    vi.mocked(conversationService.getConversation).mockResolvedValue({ ...conversation('b'), messages: [] });
    const answer = deferred<ReturnType<typeof answerOf>>();
    vi.spyOn(conversationService, 'sendMessage').mockReturnValue(answer.promise);

    let sending: Promise<boolean> = Promise.resolve(false);
    act(() => {
      sending = hook.result.current.sendMessage('comprar pão');
    });
    await act(() => leave(hook));
    await act(async () => {
      answer.resolve(answerOf('comprar pão'));
      await sending;
    });
    expect(hook.result.current.messages).toEqual([]);
  });

  it('keeps an answer that landed elsewhere for its own conversation, once, even when its load was older', async () => {
    const hook = await withDrafts([]);
    const answer = deferred<ReturnType<typeof answerOf>>();
    vi.spyOn(conversationService, 'sendMessage').mockReturnValue(answer.promise);
    vi.mocked(conversationService.getConversation).mockResolvedValue({ ...conversation('b'), messages: [] });
    let sending: Promise<boolean> = Promise.resolve(false);
    act(() => {
      sending = hook.result.current.sendMessage('comprar pão');
    });
    await act(() => hook.result.current.loadConversation('b'));
    await act(async () => {
      answer.resolve(answerOf('comprar pão'));
      await sending;
    });

    // The backend answers the reopening with what it held before the answer was stored.
    const first = message('m1', 'assistant', 'Veja');
    vi.mocked(conversationService.getConversation).mockResolvedValue({
      ...conversation('c1'),
      messages: [first],
    });
    await act(() => hook.result.current.loadConversation('c1'));
    expect(hook.result.current.messages.map((m) => m.id)).toEqual(['m1', 'u-late', 'a-late']);

    vi.mocked(conversationService.getConversation).mockResolvedValue({
      ...conversation('c1'),
      messages: [first, answerOf('').userMessage, answerOf('').assistantMessage],
    });
    await act(() => hook.result.current.loadConversation('c1'));
    expect(hook.result.current.messages.map((m) => m.id)).toEqual(['m1', 'u-late', 'a-late']);
  });

  it("an approval's answer that lands after a switch stays out of the conversation shown", async () => {
    const drafts = [draft('Ler')];
    const hook = await withDrafts(drafts);
    const commit = deferred<{ message: ConversationMessage; createdTaskIds: string[] }>();
    vi.spyOn(conversationService, 'commitDrafts').mockReturnValue(commit.promise);
    vi.spyOn(conversationService, 'createConversation').mockResolvedValue(conversation('novo'));
    let approving: Promise<void> = Promise.resolve();
    act(() => {
      approving = hook.result.current.approveDrafts('m1', drafts);
    });
    await act(() => hook.result.current.startNewConversation());
    await act(async () => {
      commit.resolve({ message: message('done', 'assistant', 'Criei'), createdTaskIds: ['t1'] });
      await approving;
    });
    expect(hook.result.current.activeId).toBe('novo');
    expect(hook.result.current.messages).toEqual([]);
  });
});

describe('useConversations: approving drafts', () => {
  const tomorrow9 = '2026-12-17T12:00:00.000Z';
  const tomorrow930 = '2026-12-17T12:30:00.000Z';

  function committed(ids: string[]) {
    return { message: message('done', 'assistant', 'Criei'), createdTaskIds: ids };
  }

  /** The commit answers `ids`; `seen` holds the store's tasks as they were while it was sent. */
  function commitSeeing(ids: string[]) {
    const seen: { tasks: CalendarDataValue['tasks'] } = { tasks: [] };
    vi.spyOn(conversationService, 'commitDrafts').mockImplementation(async () => {
      seen.tasks = store.tasks;
      return committed(ids);
    });
    return seen;
  }

  it('gives the first temporary tasks the ids the backend answers, in order', async () => {
    const drafts = [draft('Um'), draft('Dois'), draft('Três')];
    const hook = await withDrafts(drafts);
    vi.spyOn(conversationService, 'commitDrafts').mockResolvedValue(committed(['id-1', 'id-2']));
    await act(() => hook.result.current.approveDrafts('m1', drafts));
    const byTitle = Object.fromEntries(store.tasks.map((task) => [task.title, task.id]));
    expect(byTitle.Um).toBe('id-1');
    expect(byTitle.Dois).toBe('id-2');
    expect(byTitle['Três']).toMatch(/^temp-[0-9a-f-]{36}$/);
    expect(metadataOf(hook.result.current.messages, 'm1')).toEqual({
      actions: drafts.map((d) => ({ kind: 'task_created', title: d.title })),
    });
    expect(hook.result.current.messages.at(-1)?.id).toBe('done');
  });

  it('sends a new group with its derived colour and reloads the categories', async () => {
    const drafts = [draft('Presente', { group: 'abc' }), draft('Relatório', { group: 'Trabalho' })];
    const hook = await withDrafts(drafts);
    const seen = commitSeeing(['x', 'y']);
    const mark = backend.requests.length;
    await act(() => hook.result.current.approveDrafts('m1', drafts));
    expect(conversationService.commitDrafts).toHaveBeenCalledWith('c1', 'm1', [
      { ...drafts[0], groupColor: 'pink' },
      drafts[1],
    ]);
    await waitFor(() => expect(loadsSince(mark)).toEqual(['/categories']));
    const added = Object.fromEntries(seen.tasks.map((task) => [task.title, task.categoryId]));
    expect(added).toEqual({ Presente: null, Relatório: WORK_ID });
  });

  it('reloads nothing for undated drafts of known groups', async () => {
    const drafts = [draft('Ler', { group: 'Trabalho', startDate: tomorrow9, endDate: null })];
    const hook = await withDrafts(drafts);
    vi.spyOn(conversationService, 'commitDrafts').mockResolvedValue(committed(['x']));
    const mark = backend.requests.length;
    await act(() => hook.result.current.approveDrafts('m1', drafts));
    expect(loadsSince(mark)).toEqual([]);
    expect(store.tasks[0]?.schedule).toBeNull();
  });

  it('builds the optimistic tasks from the drafts and reloads tasks and events when one is dated', async () => {
    const drafts = [
      draft('Rápida', { type: 'quick', group: 'Trabalho' }),
      draft('Padrão', { group: 'Trabalho' }),
      draft('Marcada', { group: 'Trabalho', estimate: 30, startDate: tomorrow9, endDate: tomorrow930 }),
    ];
    const hook = await withDrafts(drafts);
    const seen = commitSeeing(['x', 'y', 'z']);
    const mark = backend.requests.length;
    await act(() => hook.result.current.approveDrafts('m1', drafts));
    const byTitle = Object.fromEntries(seen.tasks.map((task) => [task.title, task]));
    const [quick, standard, dated] = [byTitle['Rápida'], byTitle['Padrão'], byTitle.Marcada];
    expect(quick).toMatchObject({
      estimate: 5,
      status: 'ToDo',
      userId: USER_ID,
      schedule: null,
      comment: null,
    });
    expect(standard?.estimate).toBeNull();
    expect(dated?.schedule).toMatchObject({
      startDate: tomorrow9,
      endDate: tomorrow930,
      categoryId: WORK_ID,
    });
    expect(dated?.schedule?.id).toMatch(/^temp-sch-[0-9a-f-]{36}$/);
    expect(quick?.createdAt).toBe(dated?.updatedAt);
    await waitFor(() => expect(loadsSince(mark).sort()).toEqual(['/schedules', '/tasks/schedules']));
  });

  it('gives the drafts back, removes the tasks and tells the user when approval fails', async () => {
    const onChange = vi.fn();
    const drafts = [draft('Um'), draft('Dois', { title: 'Dois editado' })];
    const hook = await withDrafts(drafts, onChange);
    const seen: { titles: string[] } = { titles: [] };
    vi.spyOn(conversationService, 'commitDrafts').mockImplementation(async () => {
      seen.titles = store.tasks.map((task) => task.title);
      throw new Error('Failed to commit drafts');
    });
    // The reload the failure starts waits, so that what the failure itself did shows.
    const reload = deferred<[number, unknown]>();
    backend.mock.onGet('/tasks/schedules').reply(() => reload.promise);
    const mark = backend.requests.length;
    await act(() => hook.result.current.approveDrafts('m1', drafts));
    expect(seen.titles.sort()).toEqual(['Dois editado', 'Um']);
    expect(store.tasks).toEqual([]);
    expect(metadataOf(hook.result.current.messages, 'm1')).toEqual({ drafts });
    expect(toasts()).toEqual(['Não foi possível aprovar as tarefas.']);
    expect(loadsSince(mark)).toEqual(['/tasks/schedules']);
    expect(hook.result.current.error).toBe('Failed to commit drafts');
    expect(onChange).toHaveBeenCalledTimes(1);
    await act(async () => reload.resolve([200, []]));
  });

  it('after an approval without answer: never sends it again, and shows what the backend holds', async () => {
    const onChange = vi.fn();
    const drafts = [draft('Um'), draft('Dois')];
    const hook = await withDrafts(drafts, onChange);
    vi.spyOn(conversationService, 'commitDrafts').mockRejectedValue(
      new NoAnswerError('Failed to commit drafts'),
    );
    const done = { actions: [{ kind: 'task_created' as const, id: 'id-1', title: 'Um' }] };
    vi.mocked(conversationService.getConversation).mockResolvedValue({
      ...conversation('c1'),
      messages: [
        message('m1', 'assistant', 'Veja', { metadata: done }),
        message('done', 'assistant', 'Criei'),
      ],
    });
    const reload = deferred<[number, unknown]>();
    backend.mock.onGet('/tasks/schedules').reply(() => reload.promise);
    const mark = backend.requests.length;
    await act(() => hook.result.current.approveDrafts('m1', drafts));

    expect(toasts()).toEqual([APPROVAL_OUTCOME_UNKNOWN]);
    // The tasks stay until the backend says what it holds.
    expect(store.tasks.map((task) => task.title).sort()).toEqual(['Dois', 'Um']);
    expect(onChange).toHaveBeenCalledTimes(1);
    // The tasks and the conversation come back as the backend holds them.
    const held = { ...store.tasks[0]!, id: 'id-1', title: 'Um' };
    await act(async () => reload.resolve([200, [held]]));
    await waitFor(() => expect(hook.result.current.messages.map((m) => m.id)).toEqual(['m1', 'done']));
    expect(metadataOf(hook.result.current.messages, 'm1')).toEqual(done);
    expect(hook.result.current.error).toBeNull();
    expect(store.tasks.map((task) => task.id)).toEqual(['id-1']);
    expect(loadsSince(mark).sort()).toEqual(['/categories', '/schedules', '/tasks/schedules']);

    await act(() => hook.result.current.approveDrafts('m1', drafts));
    expect(conversationService.commitDrafts).toHaveBeenCalledTimes(1);
  });

  it('lets a proposal be approved again once the backend shows it still open, or refused it', async () => {
    const drafts = [draft('Um')];
    const hook = await withDrafts(drafts);
    const commit = vi
      .spyOn(conversationService, 'commitDrafts')
      .mockRejectedValueOnce(new NoAnswerError('Failed to commit drafts'))
      .mockRejectedValueOnce(new Error('Failed to commit drafts'))
      .mockResolvedValueOnce(committed(['id-1']));
    await act(() => hook.result.current.approveDrafts('m1', drafts));
    await waitFor(() => expect(metadataOf(hook.result.current.messages, 'm1')?.drafts).toEqual(drafts));

    await act(() => hook.result.current.approveDrafts('m1', drafts));
    expect(commit).toHaveBeenCalledTimes(2);
    await act(() => hook.result.current.approveDrafts('m1', drafts));
    expect(commit).toHaveBeenCalledTimes(3);
    expect(hook.result.current.messages.at(-1)?.id).toBe('done');
  });

  it('does nothing without an open conversation, and uses an empty user id without a profile', async () => {
    // The profile cannot be loaded: the session is there, its profile is not.
    backend.mock.onGet(`/user/${testUserId}`).reply(500);
    const hook = await mountHook();
    vi.spyOn(conversationService, 'commitDrafts');
    await act(() => hook.result.current.approveDrafts('m1', [draft('x')]));
    expect(conversationService.commitDrafts).not.toHaveBeenCalled();
    expect(store.tasks).toEqual([]);

    vi.spyOn(conversationService, 'getConversation').mockResolvedValue({
      ...conversation('c1'),
      messages: [],
    });
    await act(() => hook.result.current.loadConversation('c1'));
    const seen = commitSeeing([]);
    await act(() => hook.result.current.approveDrafts('m1', [draft('x')]));
    expect(seen.tasks[0]?.userId).toBe('');
  });
});

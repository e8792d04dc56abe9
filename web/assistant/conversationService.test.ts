import MockAdapter from 'axios-mock-adapter';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from '../account/apiClient';
import { conversationService } from './conversationService';
import { recordingExtension } from './recordingFile';
import { conversation, draft, message } from './testing/conversationFixtures';

let backend: MockAdapter;

beforeEach(() => {
  backend = new MockAdapter(apiClient);
  setAccessToken('token-1');
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  backend.restore();
  vi.restoreAllMocks();
});

const userMessage = message('m1', 'user', 'oi');
const assistantMessage = message('m2', 'assistant', '**ok**', {
  metadata: { drafts: [draft('Ler')], suggestedReplies: ['Sim', 'Não'] },
});

interface Row {
  name: string;
  call: () => Promise<unknown>;
  method: 'get' | 'post' | 'delete';
  url: string;
  params?: unknown;
  body?: unknown;
  answer?: unknown;
  result?: unknown;
}

const rows: Row[] = [
  {
    name: 'listConversations with its defaults',
    call: () => conversationService.listConversations(),
    method: 'get',
    url: '/agent/conversations',
    params: { page: 1, limit: 20 },
    answer: { items: [conversation('c1')], page: 1, limit: 20, hasMore: true },
    result: { items: [conversation('c1')], page: 1, limit: 20, hasMore: true },
  },
  {
    name: 'listConversations of a later page',
    call: () => conversationService.listConversations(3, 20),
    method: 'get',
    url: '/agent/conversations',
    params: { page: 3, limit: 20 },
    answer: { items: [], page: 3, limit: 20, hasMore: false },
  },
  {
    name: 'createConversation',
    call: () => conversationService.createConversation(),
    method: 'post',
    url: '/agent/conversations',
    answer: { ...conversation('c1'), extra: 1 },
    result: conversation('c1'),
  },
  {
    name: 'getConversation',
    call: () => conversationService.getConversation('c1'),
    method: 'get',
    url: '/agent/conversations/c1',
    answer: { ...conversation('c1'), messages: [userMessage, assistantMessage] },
    result: { ...conversation('c1'), messages: [userMessage, assistantMessage] },
  },
  {
    name: 'deleteConversation',
    call: () => conversationService.deleteConversation('a/b'),
    method: 'delete',
    url: '/agent/conversations/a%2Fb',
    answer: 'ignored',
    result: undefined,
  },
  {
    name: 'sendMessage',
    call: () => conversationService.sendMessage('c1', '  oi\n', true),
    method: 'post',
    url: '/agent/conversations/c1/messages',
    body: { content: '  oi\n', previewMode: true },
    answer: { userMessage, assistantMessage },
    result: { userMessage, assistantMessage },
  },
  {
    name: 'commitDrafts',
    call: () => conversationService.commitDrafts('c1', 'm2', [draft('Ler', { groupColor: 'pink' })]),
    method: 'post',
    url: '/agent/conversations/c1/commit-drafts',
    body: { sourceMessageId: 'm2', drafts: [draft('Ler', { groupColor: 'pink' })] },
    answer: { message: message('m3', 'assistant', 'Feito'), createdTaskIds: ['t1'] },
    result: { message: message('m3', 'assistant', 'Feito'), createdTaskIds: ['t1'] },
  },
];

describe('conversationService: requests', () => {
  it.each(rows)('$name', async (row) => {
    backend.onAny().reply(200, row.answer ?? {});
    const result = await row.call();
    const sent = backend.history[row.method]?.[0];
    expect(backend.history[row.method]).toHaveLength(1);
    expect(sent?.url).toBe(row.url);
    expect(sent?.headers?.Authorization).toBe('Bearer token-1');
    if (row.params !== undefined) expect(sent?.params).toEqual(row.params);
    if (row.body !== undefined) expect(JSON.parse(sent?.data as string)).toEqual(row.body);
    if (row.method === 'post' && row.body === undefined) expect(sent?.data).toBeUndefined();
    if ('result' in row) expect(result).toEqual(row.result);
  });
});

describe('conversationService: failures', () => {
  it.each([
    [
      'listConversations',
      () => conversationService.listConversations(),
      'Error listing conversations:',
      'Failed to list conversations',
    ],
    [
      'createConversation',
      () => conversationService.createConversation(),
      'Error creating conversation:',
      'Failed to create conversation',
    ],
    [
      'getConversation',
      () => conversationService.getConversation('c1'),
      'Error fetching conversation:',
      'Failed to fetch conversation',
    ],
    [
      'deleteConversation',
      () => conversationService.deleteConversation('c1'),
      'Error deleting conversation:',
      'Failed to delete conversation',
    ],
    [
      'sendMessage',
      () => conversationService.sendMessage('c1', 'x', true),
      'Error sending message:',
      'Failed to send message',
    ],
    [
      'commitDrafts',
      () => conversationService.commitDrafts('c1', 'm', []),
      'Error committing drafts:',
      'Failed to commit drafts',
    ],
    [
      'transcribe',
      () => conversationService.transcribe(new Blob(['a'])),
      'Error transcribing audio:',
      'Falha ao transcrever o áudio',
    ],
  ])('%s logs and raises its fixed text', async (_name, call, logged, raised) => {
    backend.onAny().reply(500, { message: 'boom' });
    await expect(call()).rejects.toEqual(new Error(raised));
    expect(console.error).toHaveBeenCalledWith(logged, expect.objectContaining({ status: 500 }));
    expect(JSON.stringify(vi.mocked(console.error).mock.calls)).not.toContain('token-1');
  });

  it('refuses an assistant answer with four suggested replies', async () => {
    const tooMany = { ...assistantMessage, metadata: { suggestedReplies: ['a', 'b', 'c', 'd'] } };
    backend.onPost('/agent/conversations/c1/messages').reply(200, { userMessage, assistantMessage: tooMany });
    await expect(conversationService.sendMessage('c1', 'oi', true)).rejects.toEqual(
      new Error('Failed to send message'),
    );
  });

  it.each([
    [
      'a message with an unknown role',
      { ...conversation('c1'), messages: [{ ...userMessage, role: 'bot' }] },
    ],
    [
      'a draft with an unknown type',
      {
        ...conversation('c1'),
        messages: [{ ...assistantMessage, metadata: { drafts: [{ title: 'x', group: 'g', type: 'long' }] } }],
      },
    ],
    ['a conversation without messages', conversation('c1')],
  ])('refuses %s', async (_name, answer) => {
    backend.onGet('/agent/conversations/c1').reply(200, answer);
    await expect(conversationService.getConversation('c1')).rejects.toEqual(
      new Error('Failed to fetch conversation'),
    );
  });

  it('accepts metadata that is null or absent, and actions of a kind it does not know', async () => {
    const bare: Partial<typeof userMessage> = { ...userMessage };
    delete bare.metadata;
    const odd = message('m9', 'assistant', 'x', { metadata: { actions: [{ kind: 'note_added' }] } });
    backend.onGet('/agent/conversations/c1').reply(200, { ...conversation('c1'), messages: [bare, odd] });
    const loaded = await conversationService.getConversation('c1');
    expect(loaded.messages.map((m) => m.metadata)).toEqual([
      undefined,
      { actions: [{ kind: 'note_added' }] },
    ]);
  });
});

describe('conversationService.transcribe', () => {
  it('sends one form field "audio" as recording.mp4, not as JSON', async () => {
    backend.onPost('/agent/conversations/transcribe').reply(200, { text: ' oi ' });
    const audio = new Blob(['abc'], { type: 'audio/mp4; codecs=mp4a' });
    await expect(conversationService.transcribe(audio)).resolves.toBe(' oi ');
    const sent = backend.history.post?.[0];
    expect(sent?.data).toBeInstanceOf(FormData);
    const form = sent?.data as FormData;
    expect([...form.keys()]).toEqual(['audio']);
    const file = form.get('audio') as File;
    expect(file).toBeInstanceOf(File);
    expect(file.name).toBe('recording.mp4');
    expect(file.type).toBe('audio/mp4; codecs=mp4a');
    expect(file.size).toBe(3);
    expect(String(sent?.headers?.['Content-Type'])).not.toContain('application/json');
    expect(sent?.headers?.Authorization).toBe('Bearer token-1');
  });

  it('fails on an answer without text', async () => {
    backend.onPost('/agent/conversations/transcribe').reply(200, { transcript: 'oi' });
    await expect(conversationService.transcribe(new Blob(['a']))).rejects.toEqual(
      new Error('Falha ao transcrever o áudio'),
    );
  });

  it.each([
    ['audio/webm;codecs=opus', 'webm'],
    ['audio/mp4; codecs=mp4a', 'mp4'],
    ['audio/mpeg', 'mp4'],
    ['audio/x-m4a', 'mp4'],
    ['audio/ogg', 'ogg'],
    ['audio/ogg;codecs=opus', 'ogg'],
    ['audio/wav', 'wav'],
    ['', 'webm'],
  ])('names a %j recording with .%s', (type, ext) => {
    expect(recordingExtension(type)).toBe(ext);
  });
});

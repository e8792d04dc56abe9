// The floating composer over a main column, with the assistant answered in the page: the sample
// sentence gets four dated drafts, anything else a short reply, and approval creates the tasks.
import { conversationService } from '../../../assistant/conversationService';
import type { ConversationMessage, TaskDraft } from '../../../assistant/conversationRecords';
import { ChatComposer } from '../../../assistant/ChatComposer';
import { mountHarness } from './mountHarness';

declare global {
  interface Window {
    __assistant?: { commits: Array<{ sourceMessageId: string; drafts: TaskDraft[] }> };
  }
}

const stamp = new Date().toISOString();
const commits: Array<{ sourceMessageId: string; drafts: TaskDraft[] }> = [];
window.__assistant = { commits };
let next = 0;

function at(dayOffset: number, hours: number, minutes = 0): string {
  const day = new Date();
  day.setDate(day.getDate() + dayOffset);
  day.setHours(hours, minutes, 0, 0);
  return day.toISOString();
}

function say(
  role: ConversationMessage['role'],
  content: string,
  metadata: ConversationMessage['metadata'] = null,
) {
  next += 1;
  return { id: `m${next}`, conversationId: 'c1', role, content, metadata, createdAt: stamp };
}

const sampleDrafts: TaskDraft[] = [
  {
    title: 'Consulta',
    group: 'Saúde',
    type: 'standard',
    estimate: 60,
    startDate: at(1, 10),
    endDate: at(1, 11),
  },
  {
    title: 'Terminar a proposta do Morvela',
    group: 'Trabalho',
    type: 'standard',
    estimate: 90,
    startDate: at(1, 8),
    endDate: at(1, 9, 30),
  },
  {
    title: 'Comprar presente da minha mãe',
    group: 'Família',
    type: 'standard',
    estimate: 30,
    startDate: at(1, 14),
    endDate: at(1, 14, 30),
  },
  {
    title: 'Responder o Zanel',
    group: 'Trabalho',
    type: 'quick',
    estimate: null,
    startDate: at(1, 11),
    endDate: at(1, 11, 5),
  },
];

Object.assign(conversationService, {
  listConversations: async () => ({
    items: [
      { id: 'old-1', userId: 'u', title: 'Planejar a semana', createdAt: stamp, updatedAt: stamp },
      { id: 'old-2', userId: 'u', title: null, createdAt: stamp, updatedAt: at(-1, 9) },
      { id: 'old-3', userId: 'u', title: 'Mudança de apartamento', createdAt: stamp, updatedAt: at(-9, 9) },
    ],
    page: 1,
    limit: 20,
    hasMore: false,
  }),
  createConversation: async () => ({
    id: 'c1',
    userId: 'u',
    title: null,
    createdAt: stamp,
    updatedAt: stamp,
  }),
  sendMessage: async (_id: string, content: string) => {
    await new Promise((resolve) => setTimeout(resolve, 400));
    const sample = content.startsWith('amanhã tenho consulta');
    return {
      userMessage: say('user', content),
      assistantMessage: sample
        ? say('assistant', 'Encaixei **4 tarefas** amanhã. A *consulta* ficou às 10h.', {
            drafts: sampleDrafts,
            suggestedReplies: ['Pode ser mais cedo?', 'Deixa a tarde livre'],
          })
        : say('assistant', 'Certo! Me conta o que mais tem pra fazer.'),
    };
  },
  commitDrafts: async (_id: string, sourceMessageId: string, drafts: TaskDraft[]) => {
    commits.push({ sourceMessageId, drafts });
    await new Promise((resolve) => setTimeout(resolve, 300));
    return {
      // What was created is listed on the drafts' own message; the answer only confirms it.
      message: say('assistant', 'Pronto, criei as tarefas no seu dia.'),
      createdTaskIds: drafts.map((_draft, index) => `00000000-0000-4000-8000-0000000001${index}0`),
    };
  },
});

function AssistantPage({ compact }: { compact: boolean }) {
  return (
    // Inline sizes: the style sheet keeps only the classes the interface's own modules use.
    <div className="relative bg-gray-950 text-gray-200" style={{ height: '100vh' }}>
      <div className="font-display text-2xl text-gray-600" style={{ padding: 40 }}>
        Quarta, 16 de dezembro
      </div>
      <ChatComposer compact={compact} />
    </div>
  );
}

mountHarness((scenario) => <AssistantPage compact={scenario.options?.compact === true} />);

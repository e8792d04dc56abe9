export interface EventType {
  id: string;
  name: string;
  color: string;
}

export const defaultEventTypes: readonly EventType[] = [
  { id: 'work', name: 'Trabalho', color: 'bg-blue-500/50' },
  { id: 'study', name: 'Estudo', color: 'bg-green-500/50' },
  { id: 'personal', name: 'Pessoal', color: 'bg-purple-500/50' },
  { id: 'health', name: 'Saúde', color: 'bg-red-500/50' },
  { id: 'social', name: 'Social', color: 'bg-yellow-500/50' },
  { id: 'hobby', name: 'Hobby', color: 'bg-pink-500/50' },
  { id: 'other', name: 'Outro', color: 'bg-gray-500/50' },
];

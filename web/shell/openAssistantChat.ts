// Any part of the window opens the assistant's chat through one window event; the composer listens.
export const ASSISTANT_CHAT_EVENT = 'mavi:chat';

export interface AssistantChatDetail {
  text?: string;
}

export function openAssistantChat(text?: string): void {
  const detail: AssistantChatDetail = text === undefined ? {} : { text };
  window.dispatchEvent(new CustomEvent<AssistantChatDetail>(ASSISTANT_CHAT_EVENT, { detail }));
}

/** The text an event carries, when it carries a non-empty one. */
export function chatEventText(event: Event): string | null {
  const detail: unknown = event instanceof CustomEvent ? event.detail : null;
  if (typeof detail !== 'object' || detail === null) return null;
  const text: unknown = (detail as { text?: unknown }).text;
  return typeof text === 'string' && text !== '' ? text : null;
}

/** Calls `onOpen` for every "mavi:chat" on the window; returns the unsubscribe. */
export function listenAssistantChat(onOpen: (text: string | null) => void): () => void {
  const handler = (event: Event) => onOpen(chatEventText(event));
  window.addEventListener(ASSISTANT_CHAT_EVENT, handler);
  return () => window.removeEventListener(ASSISTANT_CHAT_EVENT, handler);
}

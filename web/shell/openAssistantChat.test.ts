import { afterEach, describe, expect, it, vi } from 'vitest';
import { ASSISTANT_CHAT_EVENT, listenAssistantChat, openAssistantChat } from './openAssistantChat';

describe('openAssistantChat', () => {
  let stop: (() => void) | null = null;
  afterEach(() => stop?.());

  it.each([
    ['without text', undefined, null],
    ['with text', 'Planejar amanhã', 'Planejar amanhã'],
    ['with empty text', '', null],
  ])('reaches listeners %s', (_label, text, expected) => {
    const onOpen = vi.fn();
    stop = listenAssistantChat(onOpen);
    openAssistantChat(text);
    expect(onOpen).toHaveBeenCalledOnce();
    expect(onOpen).toHaveBeenCalledWith(expected);
  });

  it('ignores a detail that is not an object with text', () => {
    const onOpen = vi.fn();
    stop = listenAssistantChat(onOpen);
    window.dispatchEvent(new CustomEvent(ASSISTANT_CHAT_EVENT, { detail: { text: 42 } }));
    window.dispatchEvent(new Event(ASSISTANT_CHAT_EVENT));
    expect(onOpen.mock.calls).toEqual([[null], [null]]);
  });

  it('stops listening when unsubscribed', () => {
    const onOpen = vi.fn();
    listenAssistantChat(onOpen)();
    openAssistantChat('x');
    expect(onOpen).not.toHaveBeenCalled();
  });
});

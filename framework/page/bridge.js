// The page side of the shell bridge, injected at document start into the top frame of every page
// of the asset origin. It defines the page API and the drag region. The shell writes in the
// setup: this window's key and label, how its page is drawn ("cpu" when the engine draws it on
// the CPU alone, else "engine"), and the names the program gives the message handler, the page
// API, the function that receives events and the drag region attribute.
(function () {
  'use strict';
  const setup = __BRIDGE_SETUP__;
  if (window.top !== window || window[setup.api]) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[setup.handler];
  if (!channel) return;
  // Taken before any page script runs, so the page cannot swap them.
  const post = channel.postMessage.bind(channel);
  const parse = JSON.parse.bind(JSON);
  const { key, label, drawing, dragRegion } = setup;
  // Structured cloning would refuse these; JSON would silently drop or stringify them.
  class Unsendable extends Error {}
  function sendable(name, value) {
    const what =
      typeof value === 'function'
        ? 'a function'
        : typeof value === 'symbol'
          ? 'a symbol'
          : typeof value === 'bigint'
            ? 'a BigInt'
            : typeof Node === 'function' && value instanceof Node
              ? 'a page element'
              : null;
    if (what) throw new Unsendable(name === '' ? what : `${what} at \`${name}\``);
    return value;
  }

  function encode(message) {
    try {
      return JSON.stringify(message, sendable);
    } catch (error) {
      const reason =
        error instanceof Unsendable
          ? `they hold ${error.message}`
          : error instanceof RangeError
            ? 'they nest too deeply'
            : String((error && error.message) || error);
      throw `the arguments of ${message.name} cannot be sent to the shell: ${reason}`;
    }
  }

  // The shell answers a call as its message's reply: JSON text, which WebKit hands over as the
  // message of the error it rejects with (a reply value would need a script context on the
  // shell's side). A message the shell settles with anything else never reached it.
  const unreadable = 'the shell gave an unreadable answer';
  function answer(reply) {
    let message;
    try {
      message = parse(reply && reply.message);
    } catch {
      throw unreadable;
    }
    if (message && message.ok === true) return message.value;
    throw message && typeof message.error === 'string' ? message.error : unreadable;
  }

  function unanswered() {
    throw unreadable;
  }

  function call(kind, name, args) {
    let text;
    try {
      text = encode({ key, kind, name, args: args === undefined ? {} : args });
    } catch (refusal) {
      return Promise.reject(refusal);
    }
    let sent;
    try {
      sent = post(text);
    } catch (error) {
      return Promise.reject(String((error && error.message) || error));
    }
    return Promise.resolve(sent).then(unanswered, answer);
  }

  const listeners = new Map();
  const channels = new Map();
  let nextChannel = 1;

  function safely(handler, value) {
    try {
      handler(value);
    } catch (error) {
      console.error('A shell listener failed:', error);
    }
  }

  // Events and channel messages come as JSON text.
  function receive(text) {
    let message;
    try {
      message = parse(text);
    } catch {
      return;
    }
    if (!message || typeof message !== 'object') return;
    if (message.type === 'event') {
      const handler = listeners.get(message.listener);
      if (handler) safely(handler, message.payload);
    } else if (message.type === 'channel') {
      const handler = channels.get(message.channel);
      if (handler) safely(handler, message.message);
    }
  }

  const api = Object.freeze({
    label,
    drawing,
    invoke(command, args) {
      return call('command', command, args);
    },
    op(operation, args) {
      return call('operation', operation, args);
    },
    async listen(event, handler) {
      const id = await call('operation', 'event.listen', { event });
      listeners.set(id, handler);
      let stopped = false;
      return async () => {
        if (stopped) return;
        stopped = true;
        listeners.delete(id);
        await call('operation', 'event.unlisten', { id });
      };
    },
    async emit(event, payload) {
      await call('operation', 'event.emit', { event, payload: payload === undefined ? null : payload });
    },
    channel(handler) {
      const id = nextChannel++;
      channels.set(id, handler);
      return Object.freeze({
        id,
        close() {
          channels.delete(id);
        },
      });
    },
  });

  const fixed = { enumerable: false, configurable: false, writable: false };
  Object.defineProperty(window, setup.api, { ...fixed, value: api });
  Object.defineProperty(window, setup.receiver, { ...fixed, value: receive });

  // Drag region: the nearest element that decides wins. The attribute decides ("" or "true"
  // drags, anything else blocks); otherwise an interactive element blocks.
  const interactive =
    'a[href],button,input,select,textarea,label,summary,option,video[controls],audio[controls],' +
    '[contenteditable]:not([contenteditable="false"]),[role="button"],[role="link"],' +
    '[role="checkbox"],[role="tab"],[role="menuitem"],[role="slider"],[role="textbox"]';

  function dragsWindow(target) {
    for (let node = target; node && node.nodeType === 1; node = node.parentElement) {
      if (node.hasAttribute(dragRegion)) {
        const value = node.getAttribute(dragRegion);
        return value === '' || value === 'true';
      }
      if (node.matches(interactive)) return false;
    }
    return false;
  }

  function windowOperation(name) {
    call('operation', name).catch((error) => console.error('Window operation failed:', error));
  }

  document.addEventListener(
    'mousedown',
    (event) => {
      if (event.button !== 0 || !dragsWindow(event.target)) return;
      event.preventDefault();
      if (event.detail === 2) windowOperation('window.toggle_maximize');
      else if (event.detail === 1) windowOperation('window.start_dragging');
    },
    true,
  );
})();

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../bridge';
import { type FakeShell, createFakeShell } from '../testing/fakeShell';
import { createNotificationService } from './notificationService';

// Stands for the page's Notification: permission value, request, and every notification shown.
function installNotification(permission: NotificationPermission, requestAnswer: NotificationPermission) {
  const shown: Array<{ title: string; options: unknown }> = [];
  const requestPermission = vi.fn(async () => requestAnswer);
  class FakeNotification {
    static permission = permission;
    static requestPermission = requestPermission;
    constructor(title: string, options: unknown) {
      shown.push({ title, options });
    }
  }
  vi.stubGlobal('Notification', FakeNotification);
  return { shown, requestPermission };
}

let shell: FakeShell;
beforeEach(() => {
  shell = createFakeShell();
  setShellForTests(shell);
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  setShellForTests(null);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const message = { title: 'Tempo esgotado', body: 'Ler' };

describe('notify', () => {
  it.each([
    [
      '<a href="https://example.com/x">clique aqui</a>',
      '&lt;a href="https://example.com/x"&gt;clique aqui&lt;/a&gt;',
    ],
    ['<img src="file:///etc/x.png"/>', '&lt;img src="file:///etc/x.png"/&gt;'],
    ['Pão & café', 'Pão &amp; café'],
    ['&lt;b&gt; já escrito', '&amp;lt;b&amp;gt; já escrito'],
    ['Ler "O Cortiço"', 'Ler "O Cortiço"'],
  ])('hands the body %j to the desktop as plain text', async (body, handed) => {
    const page = installNotification('granted', 'denied');
    const title = '<b>Tempo</b> & esgotado';
    await createNotificationService().notify({ title, body });
    expect(page.shown).toEqual([{ title, options: { title, body: handed, icon: undefined } }]);
  });

  it.each([
    // page permission, framework state (null: not asked), request answer (null: not asked), shown
    ['granted', null, null, true],
    ['denied', null, 'denied', false],
    ['default', 'granted', null, true],
    ['default', 'default', 'granted', true],
    ['default', 'denied', 'denied', false],
    ['default', 'default', 'default', false],
  ] as const)(
    'page %s, framework %s, request %s: shown %s',
    async (permission, frameworkState, requestAnswer, expectShown) => {
      const page = installNotification(permission, requestAnswer ?? 'denied');
      if (frameworkState) shell.answer('notification.permission_state', frameworkState);
      await createNotificationService().notify(message);
      expect(shell.callsOf('notification.permission_state')).toHaveLength(frameworkState ? 1 : 0);
      expect(page.requestPermission).toHaveBeenCalledTimes(requestAnswer ? 1 : 0);
      expect(page.shown).toEqual(
        expectShown ? [{ title: 'Tempo esgotado', options: { ...message, icon: undefined } }] : [],
      );
      expect(console.log).toHaveBeenCalledWith('[notificationService] notify', {
        ...message,
        ok: expectShown,
      });
    },
  );

  it('asks once per page: later calls reuse the answer, a denial included', async () => {
    const page = installNotification('default', 'denied');
    shell.answer('notification.permission_state', 'default');
    const service = createNotificationService();
    await service.notify(message);
    await service.notify(message);
    expect(page.requestPermission).toHaveBeenCalledTimes(1);
    expect(shell.callsOf('notification.permission_state')).toHaveLength(1);
    expect(page.shown).toEqual([]);
  });

  it('treats a failed permission query as a final denial, without throwing', async () => {
    const page = installNotification('default', 'granted');
    shell.fail('notification.permission_state', 'refused');
    const service = createNotificationService();
    await expect(service.notify(message)).resolves.toBeUndefined();
    expect(console.error).toHaveBeenCalledWith('[notificationService] ensurePermission threw:', 'refused');
    shell.answer('notification.permission_state', 'granted');
    await service.notify(message);
    expect(page.shown).toEqual([]);
  });

  it('shows nothing and does not throw where the page has no Notification', async () => {
    vi.stubGlobal('Notification', undefined);
    await expect(createNotificationService().notify(message)).resolves.toBeUndefined();
    expect(console.error).toHaveBeenCalledWith(
      '[notificationService] ensurePermission threw:',
      expect.any(Error),
    );
  });

  it('logs a notification the platform refuses to build', async () => {
    const refusal = new Error('bad icon');
    vi.stubGlobal(
      'Notification',
      class {
        static permission = 'granted';
        constructor() {
          throw refusal;
        }
      },
    );
    await expect(createNotificationService().notify(message)).resolves.toBeUndefined();
    expect(console.error).toHaveBeenCalledWith('[notificationService] notify threw:', refusal);
  });
});

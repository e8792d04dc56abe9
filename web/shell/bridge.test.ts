import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ZodError } from 'zod';
import { bridge, setShellForTests } from './bridge';
import type { ShellDownloadEvent } from './shell-api';
import { type FakeShell, createFakeShell } from './testing/fakeShell';

let shell: FakeShell;
beforeEach(() => {
  shell = createFakeShell({ label: 'task-window' });
  setShellForTests(shell);
});
afterEach(() => {
  setShellForTests(null);
  vi.restoreAllMocks();
});

describe('bridge', () => {
  it('rejects every call, rather than throwing, when the page runs outside the shell', async () => {
    setShellForTests(null);
    expect(bridge.windowLabel()).toBe('main');
    await expect(bridge.invoke('get_auth_data')).rejects.toThrow('not available');
    await expect(bridge.emit('x')).rejects.toThrow('not available');
    await expect(bridge.listen('x', () => {})).rejects.toThrow('not available');
    await expect(bridge.checkForUpdate()).rejects.toThrow('not available');
  });

  it('passes command calls through with their arguments and the error text of a failure', async () => {
    shell.answer('is_authenticated', true);
    shell.fail('open_url', 'URL inválida');
    expect(bridge.windowLabel()).toBe('task-window');
    await expect(bridge.invoke('is_authenticated')).resolves.toBe(true);
    await expect(bridge.invoke('open_url', { url: 'x' })).rejects.toBe('URL inválida');
    expect(shell.callsOf('open_url')).toEqual([{ kind: 'invoke', name: 'open_url', args: { url: 'x' } }]);
  });

  it.each([
    [null, null],
    [
      { version: '0.2.0', currentVersion: '0.1.18' },
      { version: '0.2.0', currentVersion: '0.1.18' },
    ],
  ])('checkForUpdate reads %j', async (answer, expected) => {
    shell.answer('updater.check', answer);
    await expect(bridge.checkForUpdate()).resolves.toEqual(expected);
  });

  it('checkForUpdate rejects an answer of the wrong shape', async () => {
    shell.answer('updater.check', { version: 2 });
    await expect(bridge.checkForUpdate()).rejects.toBeInstanceOf(ZodError);
  });

  it('downloadAndInstall reports progress over a channel and closes it afterwards', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    shell.answer('updater.download_and_install', (args: Record<string, unknown>) => {
      const id = args.channel as number;
      shell.sendToChannel(id, { event: 'Started', data: { contentLength: 2048 } });
      shell.sendToChannel(id, { event: 'Progress', data: { chunkLength: 512 } });
      shell.sendToChannel(id, { event: 'Progress', data: {} });
      shell.sendToChannel(id, { event: 'Finished', data: {} });
      return null;
    });
    const events: ShellDownloadEvent[] = [];
    await bridge.downloadAndInstall((event) => events.push(event));
    expect(events).toEqual([
      { event: 'Started', data: { contentLength: 2048 } },
      { event: 'Progress', data: { chunkLength: 512 } },
      { event: 'Finished', data: {} },
    ]);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(shell.openChannels()).toEqual([]);
  });

  it('downloadAndInstall closes its channel when the install fails', async () => {
    shell.fail('updater.download_and_install', 'signature mismatch');
    await expect(bridge.downloadAndInstall(() => {})).rejects.toBe('signature mismatch');
    expect(shell.openChannels()).toEqual([]);
  });

  it.each([
    ['granted', 'granted'],
    ['default', 'default'],
  ])('notificationPermissionState reads %s', async (answer, expected) => {
    shell.answer('notification.permission_state', answer);
    await expect(bridge.notificationPermissionState()).resolves.toBe(expected);
  });

  it('notificationPermissionState rejects an unknown state', async () => {
    shell.answer('notification.permission_state', 'prompt');
    await expect(bridge.notificationPermissionState()).rejects.toBeInstanceOf(ZodError);
  });

  it('renewPage asks for a fresh page of this window', async () => {
    shell.answer('window.renew_page', null);
    await bridge.renewPage();
    expect(shell.callsOf('window.renew_page')).toHaveLength(1);
  });

  it('restart calls the process operation', async () => {
    shell.answer('process.restart', null);
    await bridge.restart();
    expect(shell.callsOf('process.restart')).toHaveLength(1);
  });
});

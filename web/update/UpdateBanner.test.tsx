import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../shell/bridge';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { UpdateBanner } from './UpdateBanner';
import { downloadProgress } from './updateState';

let shell: FakeShell;
const offered = { version: '0.1.19', currentVersion: '0.1.18' };

/** Scripts the install to wait until the test settles it, and reports its channel. */
function holdInstall() {
  let settle!: (outcome: { fail?: unknown }) => void;
  shell.answer(
    'updater.download_and_install',
    () =>
      new Promise((resolve, reject) => {
        settle = ({ fail }) => (fail === undefined ? resolve(null) : reject(fail));
      }),
  );
  return {
    channel: () => shell.callsOf('updater.download_and_install')[0]!.args.channel as number,
    settle: (outcome: { fail?: unknown } = {}) => act(async () => settle(outcome)),
  };
}

const flush = () => act(async () => {});

beforeEach(() => {
  shell = createFakeShell();
  setShellForTests(shell);
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  setShellForTests(null);
  vi.restoreAllMocks();
});

describe('downloadProgress', () => {
  it.each([
    [512, 2_048, 25],
    [1, 8, 13],
    [1, 200, 1],
    [3_000, 2_048, 100],
    [512, 0, -1],
  ])('%i of %i bytes is %i', (downloaded, total, progress) => {
    expect(downloadProgress(downloaded, total)).toBe(progress);
  });
});

describe('the update banner', () => {
  it('shows nothing when the feed offers no newer release', async () => {
    shell.answer('updater.check', null);
    render(<UpdateBanner />);
    await flush();
    expect(screen.queryByRole('status')).toBeNull();
    expect(shell.callsOf('updater.download_and_install')).toHaveLength(0);
  });

  it('follows the download, then restarts', async () => {
    shell.answer('updater.check', offered);
    shell.answer('process.restart', null);
    const install = holdInstall();
    render(<UpdateBanner />);
    await flush();
    expect(screen.getByRole('status')).toHaveTextContent('Atualizando 0%Velunta v0.1.19');

    act(() => {
      shell.sendToChannel(install.channel(), { event: 'Started', data: { contentLength: 2_048 } });
      shell.sendToChannel(install.channel(), { event: 'Progress', data: { chunkLength: 512 } });
    });
    expect(screen.getByRole('status')).toHaveTextContent('Atualizando 25%');
    expect(screen.getByTestId('update-progress')).toHaveStyle({ width: '25%' });

    act(() => shell.sendToChannel(install.channel(), { event: 'Finished', data: {} }));
    expect(screen.getByRole('status')).toHaveTextContent('Reiniciando…Carregando a v0.1.19');
    await install.settle();
    expect(shell.callsOf('process.restart')).toHaveLength(1);
  });

  it('pulses a full bar while the size is unknown', async () => {
    shell.answer('updater.check', offered);
    const install = holdInstall();
    render(<UpdateBanner />);
    await flush();
    act(() => {
      shell.sendToChannel(install.channel(), { event: 'Started', data: {} });
      shell.sendToChannel(install.channel(), { event: 'Progress', data: { chunkLength: 512 } });
    });
    expect(screen.getByRole('status')).toHaveTextContent('Atualizando…');
    expect(screen.getByTestId('update-progress').style.width).toBe('100%');
    expect(screen.getByTestId('update-progress').style.animation).toContain('pulse');
  });

  it.each([
    [
      'the check',
      (s: FakeShell) => s.fail('updater.check', 'Could not resolve host: releases'),
      'Could not resolve host: releases',
    ],
    [
      'the install',
      (s: FakeShell) => {
        s.answer('updater.check', offered);
        s.fail('updater.download_and_install', { code: 1 });
      },
      'Falha ao atualizar',
    ],
    [
      'the restart',
      (s: FakeShell) => {
        s.answer('updater.check', offered);
        s.answer('updater.download_and_install', null);
        s.fail('process.restart', new Error('no restart'));
      },
      'no restart',
    ],
  ])('tells a failure of %s until dismissed', async (_, script, message) => {
    script(shell);
    render(<UpdateBanner />);
    await flush();
    expect(screen.getByRole('status')).toHaveTextContent(`Falha na atualização${message}`);
    fireEvent.click(screen.getByRole('button', { name: 'Dispensar' }));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('stops quietly when unmounted during the check', async () => {
    let answer!: (update: unknown) => void;
    shell.answer('updater.check', () => new Promise((resolve) => (answer = resolve)));
    const { unmount } = render(<UpdateBanner />);
    unmount();
    await act(async () => answer(offered));
    expect(shell.callsOf('updater.download_and_install')).toHaveLength(0);
  });

  it('does not restart when unmounted during the install', async () => {
    shell.answer('updater.check', offered);
    shell.answer('process.restart', null);
    const install = holdInstall();
    const { unmount } = render(<UpdateBanner />);
    await flush();
    unmount();
    await install.settle();
    expect(shell.callsOf('process.restart')).toHaveLength(0);
  });
});

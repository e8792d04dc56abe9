// One running shell for a scenario: the display, the program and a session on each page.
import { resolve } from 'node:path';

import { listPages, PageSession } from './inspector.mjs';
import { startDisplay, startShell, waitFor, waitWhileRunning, x } from './processes.mjs';

export const assetOrigin = 'velunta://localhost';

export function shellExecutable() {
  const executable = process.env.VELUNTA_SHELL;
  if (!executable) throw new Error('VELUNTA_SHELL must name the built shell program');
  return resolve(executable);
}

/**
 * Starts a display and the shell, waits for both windows' pages and connects to them.
 * Answers { display, shell, main, focus, page(description, match), closeMainWindow(), stop() }.
 */
export async function launch({ env = {} } = {}) {
  const display = await startDisplay();
  const shell = await startShell({ executable: shellExecutable(), display, env });
  const sessions = [];
  try {
    /**
     * @param {string} description
     * @param {(url: string) => boolean} match
     * @param {{ except?: string }} [options] a page's socket not to take
     */
    const page = async (description, match, { except } = {}) => {
      const target = await waitWhileRunning(shell.process, `the page of ${description}`, async () => {
        const pages = await listPages(shell.port);
        return pages.find((candidate) => match(candidate.url) && candidate.socket !== except);
      });
      const session = await PageSession.connect(shell.port, target.socket);
      sessions.push(session);
      // The page's own scripts and the bridge are in place once the document has loaded.
      await waitWhileRunning(shell.process, `the bridge in the page of ${description}`, () =>
        session.evaluate("document.readyState === 'complete' && typeof window.__velunta === 'object'"),
      );
      return session;
    };
    // The main page's router may move it on from "/" to another route.
    const isMainPage = (url) =>
      url.startsWith(`${assetOrigin}/`) && !url.startsWith(`${assetOrigin}/task-window`);
    const main = await page('the main window', isMainPage);
    const focus = await page('the focus window', (url) => url === `${assetOrigin}/task-window`);
    // The window manager maps the main window a moment after both pages are ready (over a second on
    // a busy machine); a click or a look at its state before that finds nothing there.
    await waitWhileRunning(shell.process, 'the main window on screen', async () => {
      const shown = await x(display, 'xdotool', ['search', '--onlyvisible', '--name', '^Velunta$']);
      return shown.trim() !== '';
    });
    return {
      display,
      shell,
      main,
      focus,
      page,
      /**
       * After a sign-out the main window shows a fresh page, in an engine process of its own:
       * waits for it and talks to it from then on.
       */
      async followRenewedMain() {
        const previous = this.main;
        this.main = await page('the renewed main window', isMainPage, { except: previous.socketPath });
        previous.close();
        return this.main;
      },
      /**
       * Closes the main window the way a user does, through the window manager, and waits for
       * the program to end: it writes the pages' local storage first, which a stop by signal
       * does not wait for. Answers how long the program took to end, in ms.
       */
      async closeMainWindow() {
        const closedAt = Date.now();
        await x(display, 'wmctrl', ['-c', 'Velunta']);
        await waitFor('the program to end', () => !shell.running(), 10000);
        return Date.now() - closedAt;
      },
      async stop() {
        for (const session of sessions) session.close();
        await shell.stop();
        await display.stop();
      },
    };
  } catch (error) {
    await shell.stop();
    await display.stop();
    throw error;
  }
}
